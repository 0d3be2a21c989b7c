/*
 * Runs when the boot scene starts: ad requests go out first, and the step to the following scene
 * comes last.
 */
#include "ads/adinit.h"

#include "ads/AdBuildSettings.h"
#include "ads/AdController.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace tether {

void adinit::start() {
    if (AdController* ads = AdController::Instance()) {
        ads->InitializeBannerAds();
        ads->InitializeRewardedInterstitialAds();
    }
    AdSdk::load(AdFormat::AppOpen, AdBuildSettings::AppOpenAdUnitId);
    SceneManager* scenes = SceneManager::instance();
    // With no instance registered yet the engine's own service is used, so the scene change is
    // still asked for.
    if (!scenes) scenes = &Engine::current().service<SceneManager>();
    scenes->loadScene(scenes->activeSceneIndex() + 1);
}

void adinit::reflect(TypeBuilder<adinit>&) {}

} // namespace tether
