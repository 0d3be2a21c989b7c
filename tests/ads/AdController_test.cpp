/*
 * Checks the ad service against a simulated ad SDK. Each test sets the simulator's behaviour
 * through JSON settings, creates the service on an object, steps the engine's frames and then
 * compares the SDK trace and the log with what is expected. Timing matters throughout: with
 * latency 0 a report arrives one frame after its request, so many steps add 0.02 s or one frame to
 * let it in. The parameterised suite covers load failures with one case per format.
 */
#include "ads/AdController.h"

#include <cmath>
#include <vector>

#include "ads/AdBuildSettings.h"
#include "platform/adsdk/AdSimulator.h"
#include "platform/reflect/TypeRegistry.h"
#include "support/AdTrace.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

using testing::AdTrace;
using testing::configureSdk;
using testing::countContaining;
namespace S = AdBuildSettings;

// Stops before the unit field, so a test can count all interstitial loads or append a unit to look
// for one.
const std::string kInterLoad = "\"sdk\":\"load\",\"format\":\"interstitial\"";

// Adds the service set-up and an SDK trace to the engine fixture, which supplies the objects, the
// clock and the log used below.
class AdControllerTest : public testing::EngineFixture {
  protected:
    /// The ad service on a fresh object, started and set up (the SDK's
    /// initialised report has arrived).
    AdController& makeService(const char* settings = R"({"latency": 0})") {
        // Settings go in first because adding the component already sends an initialise request.
        configureSdk(settings);
        GameObject& o = object("Ads");
        AdController& ads = o.addComponent<AdController>();
        // Set before the first frame, since the set-up that follows loads the interstitial of this
        // unit.
        ads._adUnitId = "00000000000000b1";
        // Three frames are enough for the initialised report, the set-up and the first load
        // reports, so tests start with ads loaded or failed.
        stepFrames(3);
        return ads;
    }
    AdSimulator& sim() { return engine.service<AdSimulator>(); }

    AdTrace trace;
};

// Separates what happens when the component is added from what needs a frame: the first initialise
// request is immediate, the second and all subscriptions come later.
TEST_F(AdControllerTest, StartsTheSdkTwiceAndSetsUpEveryFormatOnce) {
    configureSdk(R"({"latency": 0})");
    GameObject& o = object("Holder");
    o.addComponent<AdController>();
    // The object was created as "Holder", so the service has renamed it.
    EXPECT_EQ(o.name(), "AdController");
    EXPECT_TRUE(o.keptAcrossLoads());
    EXPECT_EQ(trace.count("\"sdk\":\"initialize\""), 1);
    EXPECT_EQ(trace.count("\"sdk\":\"subscribe\""), 0); // nothing before the first frame
    stepFrames(3);
    EXPECT_EQ(trace.count("\"sdk\":\"initialize\""), 2);
    EXPECT_EQ(trace.count("\"sdk\":\"setKey\""), 2);
    EXPECT_EQ(trace.count("\"sdk\":\"subscribe\",\"report\":\"initialized\""), 2);
    // Only the report of the second request finds the handlers.
    EXPECT_EQ(log.count("Ad SDK initialized"), 1);
    // These counts are one set of handlers per format; a set-up that registered twice would double
    // them.
    EXPECT_EQ(trace.count("\"sdk\":\"subscribe\",\"format\":\"appOpen\",\"report\":\"hidden\""), 1);
    EXPECT_EQ(trace.count("\"sdk\":\"subscribe\",\"format\":\"interstitial\""), 5);
    EXPECT_EQ(trace.count("\"sdk\":\"subscribe\",\"format\":\"rewarded\""), 8);
    EXPECT_EQ(trace.count("\"sdk\":\"subscribe\",\"format\":\"rewardedInterstitial\""), 8);
    EXPECT_EQ(trace.count("\"sdk\":\"subscribe\",\"format\":\"banner\""), 4);
    EXPECT_EQ(trace.count("\"sdk\":\"subscribe\",\"format\":\"mrec\""), 4);
    EXPECT_EQ(trace.count("\"sdk\":\"load\",\"format\":\"appOpen\""), 0); // no app-open at start-up
    for (const char* line :
         {"Interstitial loaded", "Rewarded ad loaded", "Rewarded interstitial ad loaded",
          "Banner ad loaded", "MRec ad loaded"})
        EXPECT_EQ(log.count(line), 1) << line;

    // The views are looked up by their fixed units, and the assertion keeps a missing one from
    // being dereferenced below.
    auto* banner = sim().view(AdFormat::Banner, S::BannerAdUnitId);
    auto* mrec = sim().view(AdFormat::MRec, S::MrecAdUnitId);
    ASSERT_TRUE(banner && mrec);
    EXPECT_EQ(banner->position, AdViewPosition::TopCenter);
    EXPECT_EQ(banner->background, (Color{0, 0, 0, 1}));
    EXPECT_EQ(mrec->position, AdViewPosition::BottomCenter);
    EXPECT_FALSE(mrec->hasBackground);
}

// Here the set-up runs twice, so one-time work and repeated work can be told apart.
TEST_F(AdControllerTest, BothReportsAfterTheSubscriptionRunTheSetUpTwiceButRegisterOnce) {
    // Created and started in the same frame, as a loaded scene does: both
    // initialised reports arrive after the handlers are subscribed.
    configureSdk(R"({"latency": 0, "initFrames": 2})");
    object("Ads").addComponent<AdController>();
    stepFrames(5);
    EXPECT_EQ(log.count("Ad SDK initialized"), 2);
    // Four is a single set of banner handlers, while the view creations and the rewarded loads
    // below happen once per report.
    EXPECT_EQ(trace.count("\"sdk\":\"subscribe\",\"format\":\"banner\""), 4);
    EXPECT_EQ(trace.count("\"sdk\":\"createView\",\"format\":\"banner\""), 2);
    EXPECT_EQ(trace.count("\"sdk\":\"load\",\"format\":\"rewarded\""), 2);
}

// Waits double from 2 s up to the cap. The ten waits add up to 62 + 5 * 64 = 382 s, so 400 s
// leaves room for all of them and the frames between.
TEST_F(AdControllerTest, FailedLoadsBackOffTwoToTheAttemptCappedAtSixtyFourSeconds) {
    dt = 0.1;
    AdController& ads =
        makeService(R"({"latency": 0, "interstitial": {"fill": false, "errorCode": -1009}})");
    stepSeconds(400);
    auto failures = trace.matching("\"sdk_report\":\"loadFailed\",\"format\":\"interstitial\"");
    auto loads = trace.matching(kInterLoad);
    ASSERT_GE(failures.size(), 10u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64, 64, 64};
    // Load 0 is the one made at set-up, so failure i is answered by load i + 1.
    for (size_t i = 0; i < 10; ++i)
        EXPECT_NEAR(loads[i + 1].time - failures[i].time, expected[i], 1e-6) << "failure " << i + 1;
    // At attempt 10 an uncapped wait would be 1024 s; only the delay is limited, not the counter.
    EXPECT_GE(ads.interstitialRetryAttempt, 10); // the counter keeps counting
    EXPECT_EQ(log.count("Interstitial failed to load with error code: NoNetwork"),
              static_cast<int>(failures.size()));
}

// Three failures followed by a success, then one more failure that must start from the shortest
// wait.
TEST_F(AdControllerTest, ASuccessfulLoadResetsTheBackOff) {
    AdController& ads = makeService(R"({"latency": 0, "interstitial": {"failLoads": 3}})");
    // The three waits take 14 s; the last second lets the fourth load report.
    stepSeconds(2 + 4 + 8 + 1);
    // Three failed loads and the one that succeeded.
    EXPECT_EQ(trace.count(kInterLoad), 4);
    EXPECT_EQ(log.count("Interstitial loaded"), 1);
    EXPECT_EQ(ads.interstitialRetryAttempt, 0);
    EXPECT_TRUE(AdSdk::isReady(AdFormat::Interstitial, ads._adUnitId));

    // The next failure waits 2 s again.
    configureSdk(R"({"interstitial": {"fill": false, "errorCode": 5}})");
    ads.showinters(); // nothing on that unit: a display failure, which reloads _adUnitId at once
    stepFrames(2);
    EXPECT_TRUE(
        log.contains("Interstitial failed to display with error code: FullscreenAdNotReady"));
    EXPECT_TRUE(log.contains("Interstitial failed to load with error code: 5"));
    // One, not four: the success in between had set the counter back to 0.
    EXPECT_EQ(ads.interstitialRetryAttempt, 1);
    const double failedAt = trace.matching("\"sdk_report\":\"loadFailed\"").back().time;
    stepSeconds(2);
    EXPECT_NEAR(trace.matching(kInterLoad).back().time - failedAt, 2, 1e-6);
}

// Covers reloads that do not come from a failed load. They go out without a wait and leave the
// retry counter alone; only the result of the reload changes it.
TEST_F(AdControllerTest, DisplayFailuresAndDismissalsReloadAtOnceAndKeepTheCounter) {
    AdController& ads = makeService(R"({"latency": 0, "showDuration": 1})");
    ads.rewardedRetryAttempt = 3; // as if three loads had failed before
    // The ad loaded during set-up stays usable, so this affects only the loads that follow.
    configureSdk(R"({"rewarded": {"fill": false}})");
    ads.showrewared(); // a loaded ad: displayed, then dismissed after 1 s
    stepSeconds(1.02);
    EXPECT_EQ(log.count("Rewarded ad displayed"), 1);
    EXPECT_EQ(log.count("Rewarded ad received reward"), 1);
    EXPECT_EQ(log.count("Rewarded ad dismissed"), 1);
    const auto dismissed = trace.matching("\"sdk_report\":\"hidden\",\"format\":\"rewarded\"");
    const auto loads = trace.matching("\"sdk\":\"load\",\"format\":\"rewarded\"");
    ASSERT_EQ(dismissed.size(), 1u);
    EXPECT_EQ(loads.back().time, dismissed[0].time); // at once
    stepFrames(1);
    // A dismissal that reset the counter would give 1 here.
    EXPECT_EQ(ads.rewardedRetryAttempt, 4); // the reload failed: the counter went on from 3

    ads.showrewared(); // nothing loaded now
    stepFrames(1);
    EXPECT_EQ(log.count("Rewarded ad failed to display with error code: FullscreenAdNotReady"), 1);
    // With the counter at 4 the timed retry is 16 s away, so a load at the current time must come
    // from the display failure.
    EXPECT_EQ(trace.matching("\"sdk\":\"load\",\"format\":\"rewarded\"").back().time,
              engine.time());
    // The reload has been requested but has not reported yet, so the counter has not moved.
    EXPECT_EQ(ads.rewardedRetryAttempt, 4);
}

// The unit can be changed at run time, and ShowInterstitial() goes by the unit set at the moment
// of the call.
TEST_F(AdControllerTest, ShowInterstitialShowsOnlyALoadedUnitAndNeverLoads) {
    AdController& ads = makeService();
    ads.setMidInterAdUnitId("00000000000000b2");
    trace.clear();
    ads.ShowInterstitial();
    // The new unit has nothing loaded, so the call neither shows an ad nor asks for one.
    EXPECT_EQ(trace.count("\"sdk\":\"show\""), 0);
    EXPECT_EQ(trace.count("\"sdk\":\"load\""), 0);

    // Back on the loaded unit it shows; the dismissal loads the unit chosen by then.
    ads.setMidInterAdUnitId("00000000000000b1");
    ads.ShowInterstitial();
    EXPECT_TRUE(
        trace.has("\"sdk\":\"show\",\"format\":\"interstitial\",\"unit\":\"00000000000000b1\""));
    // Changed while the ad is on screen, to show that the reload reads the unit at dismissal and
    // not at show time.
    ads.setMidInterAdUnitId("00000000000000b2");
    stepSeconds(5.02);
    EXPECT_EQ(log.count("Interstitial dismissed"), 1);
    EXPECT_TRUE(trace.has(kInterLoad + ",\"unit\":\"00000000000000b2\""));
    // One more frame brings in the report that makes the new unit ready.
    stepFrames(1);
    EXPECT_TRUE(AdSdk::isReady(AdFormat::Interstitial, "00000000000000b2"));
}

// The first call finds nothing ready and only loads; the second, after the 0.5 s latency, shows
// the ad without another load.
TEST_F(AdControllerTest, AppOpenIsLoadedOnDemandShownWhenReadyAndReloadedAfterDismissal) {
    AdController& ads =
        makeService(R"({"latency": 0, "appOpen": {"latency": 0.5, "showDuration": 2}})");
    const std::string load = "\"sdk\":\"load\",\"format\":\"appOpen\"";
    ads.ShowAdIfReady();
    EXPECT_EQ(trace.count(load), 1);
    EXPECT_EQ(trace.count("\"sdk\":\"show\",\"format\":\"appOpen\""), 0);
    stepSeconds(0.5);
    ads.ShowAdIfReady();
    EXPECT_EQ(trace.count("\"sdk\":\"show\",\"format\":\"appOpen\""), 1);
    EXPECT_EQ(trace.count(load), 1);
    stepSeconds(2.02);
    EXPECT_EQ(trace.count(load), 2);          // the dismissal asks for the next one
    // The letters "pp" occur in both "App" and "app", so either spelling in a log line would be
    // found.
    EXPECT_EQ(countContaining(log, "pp"), 0); // the app-open ad writes no log line
}

// Repeats the set-up calls by hand on a service that is already set up, with log and trace emptied
// so that only the repeats count.
TEST_F(AdControllerTest, RepeatedSetUpsRegisterOnceAndRepeatTheirStart) {
    AdController& ads = makeService();
    log.lines.clear();
    trace.clear();
    for (int i = 0; i < 5; ++i)
        ads.InitializeRewardedInterstitialAds();
    ads.InitializeBannerAds();
    stepFrames(2);
    EXPECT_EQ(trace.count("\"sdk\":\"subscribe\""), 0);
    EXPECT_EQ(trace.count("\"sdk\":\"load\",\"format\":\"rewardedInterstitial\""), 5);
    // Five loads give five lines; a second set of handlers would have logged each report twice.
    EXPECT_EQ(log.count("Rewarded interstitial ad loaded"), 5); // one line per report
    // One creation from the normal set-up and one from the call above.
    EXPECT_EQ(sim().view(AdFormat::Banner, S::BannerAdUnitId)->creations, 2);
    EXPECT_EQ(log.count("Banner ad loaded"), 1);
}

// Banner, MRec, rewarded interstitial and showinters() work on units from the build settings, not
// on _adUnitId.
TEST_F(AdControllerTest, ViewsAndShowsUseTheirFixedUnits) {
    AdController& ads = makeService(R"({"latency": 0, "showDuration": 0.5})");
    ads.showbanner();
    ads.showmrec();
    EXPECT_TRUE(sim().view(AdFormat::Banner, S::BannerAdUnitId)->shown);
    EXPECT_TRUE(sim().view(AdFormat::MRec, S::MrecAdUnitId)->shown);
    stepFrames(1);
    EXPECT_EQ(log.count("Banner ad revenue paid"), 1);
    EXPECT_EQ(log.count("MRec ad revenue paid"), 1);
    ads.hidemrec();
    EXPECT_FALSE(sim().view(AdFormat::MRec, S::MrecAdUnitId)->shown);
    std::string error;
    // The simulator now reports a click on the banner, which the next frame delivers.
    ASSERT_TRUE(configureAdSimulator(R"({"click": "banner"})", error)) << error;
    stepFrames(1);
    EXPECT_EQ(log.count("Banner ad clicked"), 1);

    // A slower load from here on keeps the reload after dismissal pending for 1 s.
    configureSdk(R"({"rewardedInterstitial": {"latency": 1}})");
    ads.ShowRewardedInterstitialAd();
    EXPECT_TRUE(
        trace.has(std::string("\"sdk\":\"show\",\"format\":\"rewardedInterstitial\",\"unit\":\"") +
                  std::string(S::RewardedInterstitialAdUnitId)));
    // Just past the 0.5 s display time, so the ad is dismissed while its reload is still under
    // way.
    stepSeconds(0.52);
    for (const char* line :
         {"Rewarded interstitial ad displayed", "Rewarded interstitial ad revenue paid",
          "Rewarded interstitial ad received reward", "Rewarded interstitial ad dismissed"})
        EXPECT_EQ(log.count(line), 1) << line;
    ads.ShowRewardedInterstitialAd(); // the reload has not come in yet
    stepFrames(1);
    // Still the first show only; the second call was dropped because no ad was ready.
    EXPECT_EQ(trace.count("\"sdk\":\"show\",\"format\":\"rewardedInterstitial\""), 1);

    ads.showinters(); // the fixed unit is never loaded: a display failure
    stepFrames(1);
    EXPECT_EQ(log.count("Interstitial failed to display with error code: FullscreenAdNotReady"), 1);
    // The failure was on the fixed unit, yet the reload asks for _adUnitId.
    EXPECT_TRUE(trace.has(kInterLoad + ",\"unit\":\"00000000000000b1\""));
}

// Instance() must follow the live component: empty before any exists, empty again after
// destruction, then the new one.
TEST_F(AdControllerTest, InstanceFindsTheServiceAgainAfterItWasDestroyed) {
    EXPECT_EQ(AdController::Instance(), nullptr);
    GameObject& first = object("A");
    AdController& a = first.addComponent<AdController>();
    EXPECT_EQ(AdController::Instance(), &a);
    // Destroyed at once, so the next line needs no frame in between.
    engine.destroyImmediate(first);
    EXPECT_EQ(AdController::Instance(), nullptr);
    AdController& b = object("B").addComponent<AdController>();
    EXPECT_EQ(AdController::Instance(), &b);

    // It survives a scene unload.
    object("Scenery");
    // Takes the ordinary scene objects away, while the service's object is marked to be kept
    // across loads.
    engine.unloadScene();
    EXPECT_EQ(AdController::Instance(), &b);
}

// One failing load: the format to break, the code the simulator reports, the exact log line
// expected and whether a retry follows.
struct LoadFailureCase {
    const char* format;
    int code;
    const char* line;
    const char* request; // what a retry asks the SDK for
    bool retries;
};

// Shown by its format and the error the log names, not as raw bytes.
void PrintTo(const LoadFailureCase& c, std::ostream* os) {
    *os << c.format << " error " << c.code;
}

// "interstitial_NoFill", "rewarded_minus77": the test name shows the case.
std::string loadFailureName(const ::testing::TestParamInfo<LoadFailureCase>& info) {
    std::string line = info.param.line;
    // Takes the text after the last space, which is the error name or number that ends each
    // expected line.
    std::string error = line.substr(line.rfind(' ') + 1);
    // Test names may hold only letters, digits and underscores, so a minus sign has to be spelled
    // out.
    if (!error.empty() && error[0] == '-') error = "minus" + error.substr(1);
    return std::string(info.param.format) + "_" + error;
}

// Builds on the fixture above, so each case has makeService() and the trace at hand.
class AdLoadFailureTest : public AdControllerTest,
                          public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(AdLoadFailureTest, LogsTheErrorNameOrCodeAndRetriesOnlyFullScreenFormats) {
    const LoadFailureCase& c = GetParam();
    // For the banner case this gives {"latency": 0, "banner": {"fill": false, "errorCode": 3}}, so
    // only the tested format fails.
    const std::string settings = std::string(R"({"latency": 0, ")") + c.format +
                                 R"(": {"fill": false, "errorCode": )" + std::to_string(c.code) +
                                 "}}";
    makeService(settings.c_str());
    EXPECT_EQ(log.count(c.line), 1);
    // Taken after the first failure, so only requests made during the wait are compared.
    const int requests = trace.count(c.request);
    stepSeconds(1.98);
    EXPECT_EQ(trace.count(c.request), requests); // nothing before the 2 s back-off
    // Completes the 2 s: full-screen formats send exactly one more request here, the two view
    // formats none.
    stepSeconds(0.02);
    EXPECT_EQ(trace.count(c.request), requests + (c.retries ? 1 : 0));
}

// The cases mix codes logged by name (204, -1001, -5001) with codes logged as plain numbers (-77
// and 3). Banner and MRec count view creations, since that is how they are requested.
INSTANTIATE_TEST_SUITE_P(
    EveryFormat, AdLoadFailureTest,
    ::testing::Values(
        LoadFailureCase{"interstitial", 204, "Interstitial failed to load with error code: NoFill",
                        "\"sdk\":\"load\",\"format\":\"interstitial\"", true},
        LoadFailureCase{"rewarded", -77, "Rewarded ad failed to load with error code: -77",
                        "\"sdk\":\"load\",\"format\":\"rewarded\"", true},
        LoadFailureCase{"rewardedInterstitial", -1001,
                        "Rewarded interstitial ad failed to load with error code: NetworkTimeout",
                        "\"sdk\":\"load\",\"format\":\"rewardedInterstitial\"", true},
        LoadFailureCase{"banner", 3, "Banner ad failed to load with error code: 3",
                        "\"sdk\":\"createView\",\"format\":\"banner\"", false},
        LoadFailureCase{"mrec", -5001, "MRec ad failed to load with error code: AdLoadFailed",
                        "\"sdk\":\"createView\",\"format\":\"mrec\"", false}),
    loadFailureName);

// The three formats fail once, twice and three times, so a shared counter would give wrong values
// at the checkpoints.
TEST_F(AdControllerTest, EachFormatCountsItsOwnFailures) {
    // Reports come one frame after their request (latency 0).
    AdController& ads = makeService(
        R"({"latency": 0, "interstitial": {"failLoads": 1}, "rewarded": {"failLoads": 2},)"
        R"( "rewardedInterstitial": {"failLoads": 3}})");
    EXPECT_EQ(ads.interstitialRetryAttempt, 1);
    EXPECT_EQ(ads.rewardedRetryAttempt, 1);
    EXPECT_EQ(ads.rewardedInterstitialRetryAttempt, 1);
    // The first retries go out at 2 s and report a frame later: the interstitial succeeds and
    // returns to 0, the other two reach 2.
    stepSeconds(2.02); // the 2 s retries report
    EXPECT_EQ(ads.interstitialRetryAttempt, 0);
    EXPECT_EQ(ads.rewardedRetryAttempt, 2);
    EXPECT_EQ(ads.rewardedInterstitialRetryAttempt, 2);
    stepSeconds(4.02); // the 4 s retries report
    EXPECT_EQ(ads.interstitialRetryAttempt, 0);
    EXPECT_EQ(ads.rewardedRetryAttempt, 0);
    EXPECT_EQ(ads.rewardedInterstitialRetryAttempt, 3);
    // At 8 s the retry has only just been sent; the extra 0.02 s below brings its report and the
    // reset.
    stepSeconds(8);
    EXPECT_EQ(ads.rewardedInterstitialRetryAttempt, 3); // the third failure waits 8 s
    stepSeconds(0.02);
    EXPECT_EQ(ads.rewardedInterstitialRetryAttempt, 0);
}

// At half speed the 2 s back-off takes 4 s of stepped time.
TEST_F(AdControllerTest, TheBackOffRunsOnTheScaledGameClock) {
    makeService(R"({"latency": 0, "interstitial": {"failLoads": 1}})");
    engine.setTimeScale(0.5f);
    const int loads = trace.count(kInterLoad);
    stepSeconds(3.98); // 1.99 s of game time
    EXPECT_EQ(trace.count(kInterLoad), loads);
    // Brings game time to 2.01 s, just past the wait, so exactly one retry appears.
    stepSeconds(0.04);
    EXPECT_EQ(trace.count(kInterLoad), loads + 1);
}

// The ads are loaded here and the failure comes from showing them, unlike the tests that show a
// unit with nothing loaded.
TEST_F(AdControllerTest, DisplayFailuresOfLoadedAdsLogTheCodeAndReloadAtOnce) {
    AdController& ads = makeService(R"({"latency": 0, "displayErrorCode": 7})");
    log.lines.clear();
    // Drops the set-up loads, so the first load found for each format below is the reload.
    trace.clear();
    ads.ShowInterstitial();
    ads.showrewared();
    ads.ShowRewardedInterstitialAd();
    stepFrames(1);
    for (const char* line : {"Interstitial failed to display with error code: 7",
                             "Rewarded ad failed to display with error code: 7",
                             "Rewarded interstitial ad failed to display with error code: 7"})
        EXPECT_EQ(log.count(line), 1) << line;
    // A load stamped with the current time was sent in the same frame as the failure report,
    // without a back-off.
    for (const char* format : {"interstitial", "rewarded", "rewardedInterstitial"})
        EXPECT_EQ(trace.matching(std::string("\"sdk\":\"load\",\"format\":\"") + format + "\"")
                      .at(0)
                      .time,
                  engine.time())
            << format;
}

// Calls made by name depend on the type registry, so an operation left out of registration is
// caught here by type and method.
TEST_F(AdControllerTest, PublicOperationsAndDelayedCallTargetsAreRegistered) {
    const struct {
        const char* type;
        std::vector<const char*> methods;
    } cases[] = {
        {"AdController",
         {"ShowAdIfReady", "OnAppOpenDismissedEvent", "setMidInterAdUnitId", "ShowInterstitial",
          "InitializeRewardedInterstitialAds", "ShowRewardedInterstitialAd", "InitializeBannerAds",
          "showbanner", "hidebanner", "showmrec", "hidemrec", "showinters", "showrewared",
          "LoadInterstitial", "LoadRewardedAd", "LoadRewardedInterstitialAd"}},
        {"AdManager",
         {"showMidInterAd", "showLevelStartInter", "showLevelWinInter", "showLevelLooseInter",
          "startPlay", "endPlaying", "isPlaying", "getMiddleInterData", "getLevelStartInterData",
          "getLevelWinInterData", "getLevelLooseInterData", "firstGameInvoke"}},
        {"AdDataRotator",
         {"getMiddleInterData", "_getLevelStartInter", "_getLevelWinInter", "_getLevelLooseInter"}},
    };
    for (const auto& c : cases) {
        const TypeInfo* type = TypeRegistry::global().find(c.type);
        // Stops the test before the null type would be used in the inner loop.
        ASSERT_NE(type, nullptr) << c.type;
        for (const char* m : c.methods)
            EXPECT_NE(type->findMethod(m), nullptr) << c.type << "." << m;
    }

    // The app-open dismissal called by name asks for the next app-open ad.
    AdController& ads = makeService();
    // The argument kind selects the form that takes a string.
    const MethodInfo* dismissed = TypeRegistry::global()
                                      .find("AdController")
                                      ->findMethod("OnAppOpenDismissedEvent", ArgKind::String);
    ASSERT_NE(dismissed, nullptr);
    Arg unit;
    unit.kind = ArgKind::String;
    unit.s = "ffffffffffffffff";
    dismissed->call(&ads, unit);
    // The load goes to the fixed app-open unit, whatever unit the dismissal names.
    EXPECT_TRUE(trace.has("\"sdk\":\"load\",\"format\":\"appOpen\",\"unit\":\"" +
                          std::string(S::AppOpenAdUnitId) + "\""));
}

// Makes every load fail so that the trace and the log fill with requests, errors and retries
// before both are searched.
TEST_F(AdControllerTest, TheKeyNeverAppearsInTheTraceOrTheLog) {
    AdController& ads = makeService(R"({"latency": 0, "fill": false})");
    ads.ShowAdIfReady();
    ads.showrewared();
    // Long enough for the retries that wait 2 s and 4 s, due about 6 s after the first failure.
    stepSeconds(10);
    const std::string key(S::SdkKey);
    // An empty trace would let the loop below pass without checking anything.
    ASSERT_FALSE(trace.lines.empty());
    for (auto& l : trace.lines)
        EXPECT_EQ(l.text.find(key), std::string::npos) << l.text;
    for (auto& l : log.lines)
        EXPECT_EQ(l.text.find(key), std::string::npos) << l.text;
}

} // namespace
} // namespace tether
