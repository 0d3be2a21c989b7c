/*
 * Runs a paged tips panel that opens in a locked view. The ad button and the two paging buttons
 * all lead to the unlocked view, but only the ad button requests an ad. Paging changes `idIndex`
 * first and then lets `ShowPage()` bring it into range and refresh the widgets. `update()` feeds
 * the two request flags into the same paging methods as the buttons.
 */
#include "ui/GuidanceImplementer.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/gfx/RenderAssets.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/AdOffer.h"
#include "ui/Guidance.h"

namespace tether {

namespace {
// Switches the widget's whole object on or off; an unassigned widget is skipped.
template <class T>
void setShown(const Ref<T>& widget, bool shown) {
    if (widget) widget->gameObject().setActive(shown);
}
} // namespace

void GuidanceImplementer::LockedView() {
    setShown(txtDetails, false);
    setShown(imgDetails, false);
    setShown(txtCounter, false);
    setShown(btnAds, true);
    setShown(noThanks, true);
}

void GuidanceImplementer::UnlockedView() {
    setShown(txtDetails, true);
    setShown(imgDetails, true);
    setShown(txtCounter, true);
    setShown(btnAds, false);
    setShown(noThanks, false);
}

void GuidanceImplementer::ShowPicture(const Guidance& page) {
    if (txtDetails) txtDetails->text = page.txtDetails;
    if (imgDetails) imgDetails->sprite = page.spriteDetails;
}

// A guide without pages has nothing to show: the page steps keep idIndex at
// 0 and leave the display alone. An index the scene set outside the pages is
// brought back onto the nearest one before showing.
void GuidanceImplementer::ShowPage() {
    const int count = static_cast<int>(guadicanes.size());
    if (count == 0) {
        idIndex = 0;
        return;
    }
    // The early return above matters here: with no pages the upper bound would be -1, below the
    // lower one, which `std::clamp` does not allow.
    idIndex = std::clamp(idIndex, 0, count - 1);
    // Both numbers are zero-based: with five pages the first reads "0/4" and the last "4/4".
    if (txtCounter) txtCounter->text = std::to_string(idIndex) + "/" + std::to_string(count - 1);
    // For an empty entry the counter still moves, but the previous text and picture stay.
    if (const Guidance* page = guadicanes[static_cast<size_t>(idIndex)]) ShowPicture(*page);
}

void GuidanceImplementer::start() {
    LockedView();
    // The picture area stays visible in the locked view.
    setShown(imgDetails, true);
    Ref<GuidanceImplementer> self(this);
    if (btnAds)
        btnAds->onClick.addListener([self] {
            if (self) self->AdUnlock();
        });
    if (btnNext)
        btnNext->onClick.addListener([self] {
            if (self) self->FunnextGuide();
        });
    if (btnPervious)
        btnPervious->onClick.addListener([self] {
            if (self) self->FunpreviousGuide();
        });
}

// The pages open whether or not an ad is shown; idIndex and the counter stay.
void GuidanceImplementer::AdUnlock() {
    adoffer::showRewarded();
    UnlockedView();
    // This shows the first page whatever `idIndex` is. With `idIndex` at 0, the next step goes on
    // to page 1.
    if (!guadicanes.empty() && guadicanes.front()) ShowPicture(*guadicanes.front());
}

void GuidanceImplementer::FunnextGuide() {
    ++idIndex;
    const int count = static_cast<int>(guadicanes.size());
    // With five pages, stepping on from 4 gives 5 and falls back to 4, so paging does not wrap.
    // With no pages this gives -1, which `ShowPage()` sets back to 0.
    if (idIndex >= count) idIndex = count - 1;
    ShowPage();
    UnlockedView();
}

void GuidanceImplementer::FunpreviousGuide() {
    // Only the lower end is checked here; an index above the list is left to `ShowPage()`. With
    // five pages, 9 becomes 8 and is then shown as 4.
    if (--idIndex < 0) idIndex = 0;
    ShowPage();
    UnlockedView();
}

void GuidanceImplementer::update() {
    // Each flag is cleared after its step, so one request moves one page. If both are set, next
    // runs first: from the last of five pages, 4 stays 4 and then becomes 3.
    if (nextGuide) {
        FunnextGuide();
        nextGuide = false;
    }
    if (previousGuide) {
        FunpreviousGuide();
        previousGuide = false;
    }
}

void GuidanceImplementer::reflect(TypeBuilder<GuidanceImplementer>& t) {
    t.field("guadicanes", &GuidanceImplementer::guadicanes)
        .field("idIndex", &GuidanceImplementer::idIndex)
        .field("txtDetails", &GuidanceImplementer::txtDetails)
        .field("imgDetails", &GuidanceImplementer::imgDetails)
        .field("txtCounter", &GuidanceImplementer::txtCounter)
        .field("btnAds", &GuidanceImplementer::btnAds)
        .field("noThanks", &GuidanceImplementer::noThanks)
        .field("btnNext", &GuidanceImplementer::btnNext)
        .field("btnPervious", &GuidanceImplementer::btnPervious)
        .field("nextGuide", &GuidanceImplementer::nextGuide)
        .field("previousGuide", &GuidanceImplementer::previousGuide)
        .method("FunnextGuide", &GuidanceImplementer::FunnextGuide)
        .method("FunpreviousGuide", &GuidanceImplementer::FunpreviousGuide);
}

} // namespace tether
