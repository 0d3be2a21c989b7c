/*
 * Prepares ads in two steps, the rewarded interstitial in awake and the banner in start, each
 * skipped when there is no AdController instance. Loading the scene does not depend on either
 * step.
 */
#include "flow/LoadLevel.h"

#include "ads/AdController.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace tether {

void LoadLevel::awake() {
    if (AdController* ads = AdController::Instance()) ads->InitializeRewardedInterstitialAds();
}

void LoadLevel::start() {
    if (AdController* ads = AdController::Instance()) ads->showbanner();
}

void LoadLevel::_LoadLevel() {
    SceneManager* scenes = SceneManager::instance();
    // Without a static instance, the manager is taken from the running engine's services.
    if (!scenes) scenes = &Engine::current().service<SceneManager>();
    scenes->loadScene(loadLevel);
}

void LoadLevel::reflect(TypeBuilder<LoadLevel>& t) {
    t.field("loadLevel", &LoadLevel::loadLevel).method("_LoadLevel", &LoadLevel::_LoadLevel);
}

} // namespace tether
