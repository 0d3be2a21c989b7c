/*
 * Loads boot scenes from fixture files and checks, through the SDK trace and the active scene
 * name, what start-up requests and when it hands over to "MainScene". Both tests call build()
 * first and then step two frames, after which the menu scene and its loader are active.
 */
#include "ads/adinit.h"

#include "ads/AdBuildSettings.h"
#include "ads/AdController.h"
#include "flow/LoadLevel.h"
#include "platform/scene/SceneManager.h"
#include "support/AdTrace.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

using testing::AdTrace;

const std::string kFixtures = std::string(TETHER_SOURCE_DIR) + "/content/scenarios/fixtures/ads/";

class BootTest : public testing::EngineFixture {
  protected:
    // ASSERT_TRUE needs a function returning void and leaves build() alone, not the calling test,
    // which carries on after a failed load. The build list has to be set first, because loadNow()
    // looks the scene up by name.
    void build(const char* bootFile) {
        scenes.setBuildList({{"Boot", kFixtures + bootFile},
                             {"MainScene", kFixtures + "MainScene.json"},
                             {"MC_maps", kFixtures + "MC_maps.json"}});
        std::string error;
        ASSERT_TRUE(scenes.loadNow("Boot", error)) << error;
    }
    SceneManager& scenes = engine.service<SceneManager>();
    AdTrace trace;
};

TEST_F(BootTest, WithoutAnAdServiceBootStillAsksForAppOpenAndHandsOver) {
    build("BootWithoutAds.json");
    stepFrames(2);
    EXPECT_EQ(scenes.activeSceneName(), "MainScene");
    EXPECT_EQ(trace.count("\"sdk\":\"load\",\"format\":\"appOpen\",\"unit\":\"" +
                          std::string(AdBuildSettings::AppOpenAdUnitId) + "\""),
              1);
    EXPECT_EQ(trace.count("\"sdk\":\"createView\""), 0);
    EXPECT_EQ(trace.count("\"sdk\":\"showView\""), 0); // the loader skips its ad calls
    engine.findPath("/Loader")->getComponent<LoadLevel>()->_LoadLevel();
    stepFrames(1);
    EXPECT_EQ(scenes.activeSceneName(), "MC_maps");
}

TEST_F(BootTest, TheMenuLoaderStartsTheRewardedInterstitialAndShowsTheBanner) {
    build("Boot.json");
    stepFrames(2);
    ASSERT_EQ(scenes.activeSceneName(), "MainScene");
    ASSERT_NE(AdController::Instance(), nullptr);
    // Boot, the SDK set-up, the scheduler's start and the loader each ask for one.
    EXPECT_EQ(trace.count("\"sdk\":\"load\",\"format\":\"rewardedInterstitial\""), 4);
    EXPECT_EQ(trace.count("\"sdk\":\"showView\",\"format\":\"banner\""), 1);
    // Equal times place the banner in the same frame as the last of the four loads, which ties
    // both to the loader.
    EXPECT_EQ(trace.matching("\"sdk\":\"showView\"")[0].time,
              trace.matching("\"sdk\":\"load\",\"format\":\"rewardedInterstitial\"").back().time);
}

} // namespace
} // namespace tether
