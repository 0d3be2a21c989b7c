#pragma once
#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;

/// The game scene's cues for the scheduler's level interstitials. The
/// scheduler lives in the boot scene and survives the loads, so the level's
/// events call it through this component; without a scheduler (a game scene
/// started on its own) each cue does nothing.
class LevelAdCues : public Component {
  public:
    /// `AdManager.showLevelStartInter()`: a chapter begins.
    void LevelStart();
    /// `AdManager.showLevelWinInter()`: a chapter is won.
    void LevelWin();
    /// `AdManager.showLevelLooseInter()`: a chapter is lost.
    void LevelLoss();

    static void reflect(TypeBuilder<LevelAdCues>& t);
};

} // namespace tether
