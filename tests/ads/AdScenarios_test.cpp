// The shipped ad scenarios, run in-process so that their traces can be read:
// log lines, SDK calls and reports with their frame times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdBuildSettings.h"
#include "game/RegisterTypes.h"
#include "support/ScenarioTrace.h"

namespace tether {
namespace {

using json = nlohmann::json;

using testing::ScenarioTrace;

// Each run must go through: a line on standard error is a test failure.
ScenarioTrace runScenario(const char* name) {
    ScenarioTrace r = testing::runShippedScenario(name);
    for (auto& e : r.errors)
        ADD_FAILURE() << e;
    return r;
}

TEST(AdScenarios, BootSetsUpAdsAndHandsOverToTheNextScene) {
    ScenarioTrace r = runScenario("ads_boot_hands_over.json");
    ASSERT_EQ(r.exit, 0);
    auto scenes = r.where("scene", "MainScene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["frame"], 2);
    auto createViews = r.where("sdk", "createView");
    ASSERT_GE(createViews.size(), 2u);
    EXPECT_EQ(createViews[0]["frame"], 1); // at boot, before the SDK reported
    int bannerSubscriptions = 0;
    for (auto& l : r.where("sdk", "subscribe"))
        bannerSubscriptions += l.value("format", "") == "banner";
    EXPECT_EQ(bannerSubscriptions, 4);
    auto appOpenLoads = r.where("sdk", "load");
    std::erase_if(appOpenLoads, [](const json& l) { return l["format"] != "appOpen"; });
    ASSERT_EQ(appOpenLoads.size(), 1u);
    EXPECT_EQ(appOpenLoads[0]["unit"], std::string(AdBuildSettings::AppOpenAdUnitId));
    EXPECT_EQ(r.where("sdk", "showView").size(), 1u); // the menu's loader shows the banner
    EXPECT_EQ(r.where("scene", "MC_maps").size(), 1u);
}

TEST(AdScenarios, ThreeFailingInterstitialLoadsThenASuccess) {
    ScenarioTrace r = runScenario("ads_interstitial_backoff.json");
    ASSERT_EQ(r.exit, 0);
    auto failures = r.timesOf("log", "Interstitial failed to load with error code: NoFill");
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_NEAR(failures[1] - failures[0], 2.02, 1e-6); // 2 s wait, then the load's report
    EXPECT_NEAR(failures[2] - failures[1], 4.02, 1e-6);
    auto loaded = r.timesOf("log", "Interstitial loaded");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_NEAR(loaded[0] - failures[2], 8.02, 1e-6);
}

TEST(AdScenarios, RotationWithTwoUnitsAlternates) {
    ScenarioTrace r = runScenario("ads_rotation_two_units.json");
    ASSERT_EQ(r.exit, 0);
    std::vector<std::string> picks;
    for (auto& l : r.logs())
        if (l.rfind("current Ad Placement Index", 0) == 0) picks.push_back(l);
    EXPECT_EQ(picks, (std::vector<std::string>{
                         "current Ad Placement Index1", "current Ad Placement Index0",
                         "current Ad Placement Index1", "current Ad Placement Index0"}));
}

TEST(AdScenarios, TimedSchedulerShowsAtAFixedPeriod) {
    ScenarioTrace r = runScenario("ads_timed_fixed_period.json");
    ASSERT_EQ(r.exit, 0);
    std::vector<double> shows;
    for (auto& l : r.where("sdk", "show"))
        shows.push_back(l["t"]);
    // 5 s after start, then the timed ones 10 s apart (each at the first
    // frame strictly after its due time).
    ASSERT_EQ(shows.size(), 3u);
    EXPECT_NEAR(shows[0], 5.02, 1e-6);
    EXPECT_NEAR(shows[1], 10.04, 1e-6);
    EXPECT_NEAR(shows[2], 20.06, 1e-6);
    EXPECT_EQ(r.timesOf("log", "Interstitial dismissed").size(), 3u);
}

TEST(AdScenarios, TheKeyIsNeverInATrace) {
    const std::string key(AdBuildSettings::SdkKey);
    for (const char* name : {"ads_boot_hands_over.json", "ads_interstitial_backoff.json"}) {
        ScenarioTrace r = runScenario(name);
        ASSERT_FALSE(r.raw.empty());
        for (auto& l : r.raw)
            EXPECT_EQ(l.find(key), std::string::npos) << l;
    }
}

} // namespace
} // namespace tether
