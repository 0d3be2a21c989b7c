/*
 * Runs a chapter menu of up to four unlockable items. Set-up opens the locks that stored progress
 * allows and connects each item's button; a click plays a short scale tween, and its completion
 * calls select. That moves the highlight, reads the chapter number from the item's own text, shows
 * the matching camera's picture and stores the choice. The lock object's active state is the only
 * record of whether an item is locked, so refreshLocks decides what select later accepts.
 */
#include "flow/chptSelector.h"

#include <regex>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/gfx/Camera.h"
#include "platform/prefs/PrefStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace tether {

namespace {
/// The child `name` of `item`; a menu item without it is a scene error.
GameObject& child(GameObject& item, const char* name) {
    Transform* t = item.transform().find(name);
    if (!t) throw std::runtime_error("menu item " + item.path() + " has no child \"" + name + "\"");
    return t->gameObject();
}

template <class T>
T& widget(GameObject& item, const char* childName, const char* what) {
    T* w = child(item, childName).getComponent<T>();
    if (!w)
        throw std::runtime_error("menu item " + item.path() + ": \"" + childName + "\" has no " +
                                 what);
    return *w;
}

/// The item's selection image, or null: a missing one is logged, and the menu
/// goes on without a highlight for that item.
Image* selectionImage(GameObject& item) {
    // Turns the throw from child or widget into a log entry and null, because the highlight is
    // optional while the other parts of an item are not.
    try {
        return &widget<Image>(item, "SelectImage", "image");
    } catch (const std::runtime_error& e) {
        Log::error(e.what());
        return nullptr;
    }
}
} // namespace

void chptSelector::start() {
    setUp();
}

void chptSelector::update() {
    // A one-shot request: the flag is cleared once the progress value has been written and
    // applied.
    if (!debugchpter) return;
    PrefStore::setInt(pref_totalChptPass, degubcurrent_chpter);
    setUp();
    debugchpter = false;
}

void chptSelector::setUp() {
    if (Chpts.empty()) {
        Log::error("chptSelector on " + gameObject().path() + " has no chapter items");
        return;
    }
    // The first item's image counts as selected from the start, so the first click has a highlight
    // to switch off.
    SelectedImage = Chpts[0] ? selectionImage(*Chpts[0]) : nullptr;
    refreshLocks();
    for (Ref<GameObject>& item : Chpts) {
        if (!item) continue; // an empty entry has nothing to click
        Button* button = item->getComponent<Button>();
        if (!button) {
            Log::error("menu item " + item->path() + " has no button");
            continue;
        }
        Ref<chptSelector> self = this;
        Ref<GameObject> target = item;
        button->onClick.addListener([self, target] {
            if (self) self->itemClicked(target);
        });
    }
}

// Unlocks items 0 to the smaller of the highest chapter reached and 3; never
// locks one.
void chptSelector::refreshLocks() {
    // With no stored progress this stays 0, which still opens item 0. A stored negative number
    // returns before any lock is touched.
    int pass = 0;
    if (PrefStore::hasKey(pref_totalChptPass)) {
        pass = PrefStore::getInt(pref_totalChptPass, 0);
        if (pass < 0) return;
    }
    // With 2 stored, items 0, 1 and 2 are opened and the loop stops; with 9 it ends after item 3.
    // An empty entry is skipped but still counts as a position.
    for (int j = 0; j < 4 && j < static_cast<int>(Chpts.size()); ++j) {
        if (GameObject* item = Chpts[static_cast<size_t>(j)].get())
            child(*item, "lock").setActive(false);
        if (j == pass) break;
    }
}

void chptSelector::itemClicked(Ref<GameObject> item) {
    if (!item) return;
    Ref<chptSelector> self = this;
    // Selection waits for the tween to end. The menu or the item may be gone by then, so both
    // references are checked again.
    Tweens::scale(item->transform(), Vec3(1.2f), 0.1f).pingPong(1).onComplete([self, item] {
        if (self && item) self->select(*item);
    });
}

void chptSelector::select(GameObject& item) {
    // The old highlight goes off before SelectedImage is replaced; afterwards nothing here would
    // still refer to it.
    if (SelectedImage) SelectedImage->gameObject().setActive(false);
    chpterNumber = widget<Text>(item, "txtChapterNo", "text").text;
    isLocked = child(item, "lock").activeInHierarchy();

    Image* image = selectionImage(item);
    SelectedImage = image;
    if (image) {
        // Emptied before it is shown, so the image does not appear full for a moment before the
        // tween fills it.
        image->fillAmount = 0;
        image->gameObject().setActive(true);
        Ref<chptSelector> self = this;
        // Fills whichever image is selected at each step: a newer click takes it over.
        Tweens::value(*this, 0, 1, 0.8f).onUpdate([self](float v) {
            if (self && self->SelectedImage) self->SelectedImage->fillAmount = v;
        });
    }

    std::smatch digits;
    // Takes the first run of digits, so "Chapter 3" gives "3". The match points into chpterNumber,
    // which must stay unchanged until digits.str() has been read.
    if (!std::regex_search(chpterNumber, digits, std::regex("[0-9]+"))) {
        Log::error("chptSelector: \"txtChapterNo\" of " + item.path() + " holds no chapter number");
        return;
    }
    int n = 0;
    // The pattern guarantees digits, so a number too large for int is the one conversion error to
    // expect. This return and the one above leave the stored chapter as it was.
    try {
        n = std::stoi(digits.str());
    } catch (const std::out_of_range&) {
        Log::error("chptSelector: the chapter number of " + item.path() + " is too large");
        return;
    }
    // Labels count from 1, indices from 0: "3" selects camera and name 2.
    selectedChpt = n - 1;

    // Exactly four cameras are visited, and at() throws if the list is shorter. The matching one
    // is switched on and feeds the preview; the others go off.
    for (int i = 0; i < 4; ++i) {
        GameObject& camera = *TextureRendererCameras.at(static_cast<size_t>(i));
        if (i != selectedChpt) {
            camera.setActive(false);
            continue;
        }
        camera.setActive(true);
        Camera* cam = camera.getComponent<Camera>();
        rImage->texture = cam ? cam->targetTexture : nullptr;
        if (Transform* overlay = rImage->transform().child(0))
            overlay->gameObject().setActive(isLocked);
        txtChapterName->text = chapterNames[static_cast<size_t>(i)];
    }

    // Done after the loop, so a locked chapter is still previewed under its overlay while chapter
    // 0 is what gets stored. Clicking a locked "3" shows camera 2 and stores 0.
    if (isLocked) selectedChpt = 0;
    PrefStore::setInt(pref_currentChpt, selectedChpt);
}

void chptSelector::reflect(TypeBuilder<chptSelector>& t) {
    t.field("pref_totalChptPass", &chptSelector::pref_totalChptPass)
        .field("pref_currentChpt", &chptSelector::pref_currentChpt)
        .field("Chpts", &chptSelector::Chpts)
        .field("TextureRendererCameras", &chptSelector::TextureRendererCameras)
        .field("rImage", &chptSelector::rImage)
        .field("txtChapterName", &chptSelector::txtChapterName)
        .field("selectedChpt", &chptSelector::selectedChpt)
        .field("chpterNumber", &chptSelector::chpterNumber)
        .field("isLocked", &chptSelector::isLocked)
        .field("SelectedImage", &chptSelector::SelectedImage)
        .field("debugchpter", &chptSelector::debugchpter)
        .field("degubcurrent_chpter", &chptSelector::degubcurrent_chpter);
}

} // namespace tether
