/*
 * Passes level events on to the AdManager in charge. Each cue looks the instance up at the moment
 * it fires, so nothing here has to be wired or refreshed when scenes change.
 */
#include "ads/LevelAdCues.h"

#include "ads/AdManager.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void LevelAdCues::LevelStart() {
    if (AdManager* ads = AdManager::_Instance.get()) ads->showLevelStartInter();
}

void LevelAdCues::LevelWin() {
    if (AdManager* ads = AdManager::_Instance.get()) ads->showLevelWinInter();
}

void LevelAdCues::LevelLoss() {
    if (AdManager* ads = AdManager::_Instance.get()) ads->showLevelLooseInter();
}

void LevelAdCues::reflect(TypeBuilder<LevelAdCues>& t) {
    t.method("LevelStart", &LevelAdCues::LevelStart)
        .method("LevelWin", &LevelAdCues::LevelWin)
        .method("LevelLoss", &LevelAdCues::LevelLoss);
}

} // namespace tether
