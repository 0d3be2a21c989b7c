#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace tether {

template <class T>
class TypeBuilder;
class Guidance;
class Text;
class Image;
class Button;

/// One chapter's tips panel: paged guide pages behind a rewarded-ad offer.
/// It starts locked (text and counter hidden, the offer shown); taking the
/// offer or paging unlocks it.
class GuidanceImplementer : public Component {
  public:
    std::vector<Guidance*> guadicanes;
    /// The page shown, zero-based.
    int idIndex = 0;
    Ref<Text> txtDetails;
    Ref<Image> imgDetails;
    Ref<Text> txtCounter;
    Ref<Button> btnAds;
    Ref<Button> noThanks;
    Ref<Button> btnNext;
    Ref<Button> btnPervious;

    void FunnextGuide();
    void FunpreviousGuide();

    void start() override;
    void update() override;

    static void reflect(TypeBuilder<GuidanceImplementer>& t);

  private:
    void AdUnlock();
    void ShowPage();
    void LockedView();
    void UnlockedView();
    void ShowPicture(const Guidance& page);

    // One-shot page requests set in the editor for testing.
    bool nextGuide = false;
    bool previousGuide = false;
};

} // namespace tether
