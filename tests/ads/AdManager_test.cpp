/*
 * Steps a small engine frame by frame and compares the SDK trace and the log with the expected
 * schedule of interstitial shows and choice of units. makeRig() puts service, rotator and
 * scheduler on one object, a test steps frames or calls the manager directly, and times() turns
 * matching trace lines into moments comparable with engine.time(). A chosen unit ends up in the
 * service's _adUnitId and then in later trace lines, so the unit in a line reveals whether
 * choosing came before or after showing. Settings have to be in place before the first step,
 * because the manager starts on that frame.
 */
#include "ads/AdManager.h"

#include <set>

#include "ads/AdController.h"
#include "ads/AdDataRotator.h"
#include "support/AdTrace.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

using testing::AdTrace;
using testing::configureSdk;
using testing::countContaining;

// The readiness query is traced even when nothing is loaded, so kShowCheck marks attempts to show
// while kShow marks ads that really came up. Both texts stop right after the format, which lets a
// test append a unit to narrow the match.
const std::string kShowCheck = "\"sdk\":\"ready\",\"format\":\"interstitial\"";
const std::string kShow = "\"sdk\":\"show\",\"format\":\"interstitial\"";

class AdManagerTest : public testing::EngineFixture {
  protected:
    // Plain pointers that own nothing: the components live on the "Ads" object.
    struct Rig {
        AdController* ads;
        AdDataRotator* rotator;
        AdManager* manager;
    };
    /// The ad service, a rotator of two units and a scheduler on one object.
    Rig makeRig(bool timed, Vec2 clamp, const char* sdk = R"({"latency": 0, "showDuration": 1})") {
        configureSdk(sdk);
        GameObject& o = object("Ads");
        Rig r;
        r.ads = &o.addComponent<AdController>();
        r.rotator = &o.addComponent<AdDataRotator>();
        // Every id is distinct, so an assertion on _adUnitId tells where the unit came from: the c
        // ids from the rotation, the d ids from the level shows.
        r.rotator->interRotatedData = {"00000000000000c0", "00000000000000c1"};
        r.rotator->levelStartInter = "00000000000000d0";
        r.rotator->levelWinInter = "00000000000000d1";
        r.rotator->levelLooseInter = "00000000000000d2";
        r.manager = &o.addComponent<AdManager>();
        // Setting these after addComponent() is early enough, since the manager stays in
        // GameState::Wait until the first frame is stepped.
        r.manager->useTimedAds = timed;
        r.manager->adsClamp = clamp;
        return r;
    }
    // Returns the times in trace order, one per matching line, and an empty vector when nothing
    // matches.
    std::vector<double> times(const std::string& text) const {
        std::vector<double> out;
        for (auto& l : trace.matching(text))
            out.push_back(l.time);
        return out;
    }

    AdTrace trace;
};

TEST_F(AdManagerTest, RotationAlternatesBetweenTwoUnitsStartingWithEntryOne) {
    GameObject& o = object("Rotator");
    AdDataRotator& r = o.addComponent<AdDataRotator>();
    r.interRotatedData = {"u0", "u1"};
    std::vector<std::string> picks;
    for (int i = 0; i < 4; ++i)
        picks.push_back(r.getMiddleInterData());
    EXPECT_EQ(picks, (std::vector<std::string>{"u1", "u0", "u1", "u0"}));
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[0].text, "current Ad Placement Index1");
    EXPECT_EQ(log.lines[1].text, "current Ad Placement Index0");

    // The rotator keeps its index when the list is replaced. The fourth pick above was index 0,
    // which is now "a", so the loop can already demand a different unit on its first pass.
    r.interRotatedData = {"a", "b", "c", "d"};
    std::string last = "a";
    for (int i = 0; i < 50; ++i) {
        std::string pick = r.getMiddleInterData();
        EXPECT_NE(pick, last);
        last = pick;
    }
}

TEST_F(AdManagerTest, RotationOfFewerThanTwoUnitsDoesNotHang) {
    AdDataRotator& r = object("Rotator").addComponent<AdDataRotator>();
    // With one unit there is no other index to move to, so the same entry has to come back instead
    // of a search for a different one running forever.
    r.interRotatedData = {"only"};
    EXPECT_EQ(r.getMiddleInterData(), "only");
    EXPECT_EQ(r.getMiddleInterData(), "only");
    EXPECT_TRUE(log.contains("current Ad Placement Index0"));
    r.interRotatedData.clear();
    EXPECT_EQ(r.getMiddleInterData(), "");
    EXPECT_TRUE(log.contains("AdDataRotator on /Rotator has no interstitial units"));
}

TEST_F(AdManagerTest, AnEmptyRotationKeepsTheServicesUnit) {
    Rig r = makeRig(true, {1, 1});
    r.rotator->interRotatedData.clear();
    r.ads->_adUnitId = "00000000000000b1";
    // With a clamp of 1 to 1 several timed shows fall into these 3 seconds, and each finds no unit
    // to switch to. The service must keep its own id and never have it overwritten with an empty
    // one.
    stepSeconds(3);
    EXPECT_EQ(r.ads->_adUnitId, "00000000000000b1");
    EXPECT_TRUE(trace.has(kShowCheck + ",\"unit\":\"00000000000000b1\""));
    EXPECT_FALSE(trace.has(",\"unit\":\"\""));
}

TEST_F(AdManagerTest, RandomIndexExcludesTheEnd) {
    AdDataRotator& r = object("Rotator").addComponent<AdDataRotator>();
    std::set<int> seen;
    // 300 draws from three values make it practically impossible to miss one, so the set shows
    // both that 2 and 4 are reachable and that 5 is not.
    for (int i = 0; i < 300; ++i)
        seen.insert(r.randomIndex(2, 5));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

TEST_F(AdManagerTest, StartChoosesAUnitShowsIfReadyAndAgainFiveSecondsLater) {
    Rig r = makeRig(false, {10, 10});
    EXPECT_EQ(r.manager->currentGameState, GameState::Wait);
    stepFrames(1);
    EXPECT_EQ(r.manager->currentGameState, GameState::Playing);
    EXPECT_EQ(r.ads->_adUnitId, "00000000000000c1");
    // Equal clamp ends leave no room for chance: the delay is exactly 10. One frame has moved the
    // clock to 0.02, which puts the due time at 10.02.
    EXPECT_FLOAT_EQ(r.manager->offset, 10);
    EXPECT_NEAR(r.manager->nextAdDue(), 10.02, 1e-5);
    EXPECT_EQ(times(kShowCheck).size(), 1u);
    EXPECT_EQ(trace.count(kShow), 0); // nothing was loaded yet
    stepSeconds(60);
    // Without the timer only the two shows at start: at once and 5 s later.
    auto checks = times(kShowCheck);
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_NEAR(checks[1] - checks[0], 5, 1e-6);
    EXPECT_EQ(trace.count(kShow + ",\"unit\":\"00000000000000c1\""), 1);
}

TEST_F(AdManagerTest, TimedShowsComeAtAFixedPeriodAndRotateTheUnit) {
    makeRig(true, {10, 10});
    stepFrames(1);
    const double started = engine.time();
    stepSeconds(45);
    std::vector<double> shows;
    // The start-up queries are filtered out by time: one on the starting frame itself, one 5 s
    // later. With a start at 0.02 the timed ones remain at 10.04, 20.06, 30.08 and 40.10, since
    // each new delay counts from the frame of the show and not from the old due time.
    for (double t : times(kShowCheck))
        if (std::abs(t - started - 5) > 1e-6 && t != started)
            shows.push_back(t); // the two at start
    ASSERT_EQ(shows.size(), 4u);
    // The first frame strictly later than the due time: never the frame that equals it.
    EXPECT_NEAR(shows[0] - started, 10 + dt, 1e-6);
    for (size_t i = 1; i < shows.size(); ++i)
        EXPECT_NEAR(shows[i] - shows[i - 1], 10 + dt, 1e-6);
    // Each show is on the unit chosen at the show before; the dismissal loads the next.
    auto actual = trace.matching(kShow);
    ASSERT_GE(actual.size(), 3u);
    // Entries 0 and 1 may share the unit chosen at start, because the show after 5 s does not
    // rotate. The first timed show then picks the next unit, so the change appears between entries
    // 1 and 2.
    EXPECT_NE(actual[1].text, actual[2].text);
    // One choice at start plus one for each of the four timed shows.
    EXPECT_EQ(countContaining(log, "current Ad Placement Index"), 5);
}

TEST_F(AdManagerTest, TimedShowsFallWithinTheClamp) {
    makeRig(true, {3, 7});
    stepFrames(1);
    double last = engine.time();
    stepSeconds(200);
    int n = 0;
    for (double t : times(kShowCheck)) {
        // Skips the query on the starting frame and the follow-up at 5.02, which do not belong to
        // the random schedule and would break the gap measurement.
        if (t <= last + 1e-6 || std::abs(t - 5.02) < 1e-6) continue;
        EXPECT_GE(t - last, 3);
        // A show waits for the first frame past its due time, so a gap may exceed the upper clamp
        // by one frame but can't fall below the lower one.
        EXPECT_LE(t - last, 7 + dt + 1e-6);
        last = t;
        ++n;
    }
    // Even the longest gap, 7.02 s, fits 28 times into 200 s, so this guards against a loop that
    // checked almost nothing.
    EXPECT_GT(n, 25);
}

TEST_F(AdManagerTest, EndPlayingStopsTimedShowsAndStartPlayShowsAtOnceWhenOverdue) {
    Rig r = makeRig(true, {10, 10});
    stepFrames(1);
    r.manager->endPlaying();
    EXPECT_FALSE(r.manager->isPlaying());
    stepSeconds(60);
    const size_t before = times(kShowCheck).size(); // the two at start
    EXPECT_EQ(before, 2u);
    // The due time stays at about 10.02 while play is ended, so it is long past when play resumes
    // and the very next frame shows.
    const float due = r.manager->nextAdDue();
    r.manager->startPlay();
    stepFrames(1);
    EXPECT_EQ(times(kShowCheck).size(), 3u);
    EXPECT_EQ(times(kShowCheck).back(), engine.time());
    // The next delay runs from the resumed show at about 60.04, giving roughly 70.04. Counting on
    // from the old due time would give about 20 and fail here.
    EXPECT_GT(r.manager->nextAdDue(), due + 40); // a new delay from now
}

TEST_F(AdManagerTest, LevelShowsSwitchUnitFirstAndShowOnlyWhatWasLoaded) {
    Rig r = makeRig(false, {100, 100});
    stepFrames(5);
    // Drops the start-up loads and queries, so the counts below cover the level shows alone.
    trace.clear();
    r.manager->showLevelWinInter();
    EXPECT_EQ(r.ads->_adUnitId, "00000000000000d1");
    EXPECT_EQ(trace.count(kShow), 0); // not loaded
    EXPECT_EQ(trace.count("\"sdk\":\"load\",\"format\":\"rewardedInterstitial\""), 1);
    EXPECT_EQ(trace.count("\"sdk\":\"load\",\"format\":\"interstitial\""), 0);
    // The win unit is loaded at the next reload of the interstitial.
    r.ads->showinters();
    stepFrames(2);
    EXPECT_TRUE(AdSdk::isReady(AdFormat::Interstitial, "00000000000000d1"));
    r.manager->showLevelWinInter();
    EXPECT_EQ(trace.count(kShow + ",\"unit\":\"00000000000000d1\""), 1);

    EXPECT_EQ(r.manager->getLevelStartInterData(), "00000000000000d0");
    EXPECT_EQ(r.manager->getLevelLooseInterData(), "00000000000000d2");
    r.manager->showLevelLooseInter();
    EXPECT_EQ(r.ads->_adUnitId, "00000000000000d2");
    r.manager->showLevelStartInter();
    EXPECT_EQ(r.ads->_adUnitId, "00000000000000d0");
}

TEST_F(AdManagerTest, MidPlayShowUsesTheCurrentUnitThenChoosesTheNext) {
    Rig r = makeRig(false, {100, 100});
    stepFrames(5);
    const float due = r.manager->nextAdDue();
    ASSERT_TRUE(AdSdk::isReady(AdFormat::Interstitial, "00000000000000c1"));
    r.manager->showMidInterAd();
    EXPECT_EQ(trace.count(kShow + ",\"unit\":\"00000000000000c1\""), 1);
    EXPECT_EQ(r.ads->_adUnitId, "00000000000000c0");
    // A show asked for by hand rotates the unit but leaves the timer's due time alone.
    EXPECT_EQ(r.manager->nextAdDue(), due);
}

TEST_F(AdManagerTest, ASecondSchedulerRemovesItself) {
    Rig r = makeRig(false, {1, 1});
    GameObject& other = object("Other");
    // The first manager keeps _Instance. The second takes its whole object with it when frames are
    // stepped, so this reference must not be used after that.
    AdManager& second = other.addComponent<AdManager>();
    EXPECT_EQ(AdManager::_Instance.get(), r.manager);
    stepFrames(2);
    EXPECT_EQ(engine.findPath("/Other"), nullptr);
    (void)second;
    EXPECT_EQ(countContaining(log, "current Ad Placement Index"), 1); // only the first one started
}

TEST_F(AdManagerTest, WithoutAServiceOrRotatorItsOperationsDoNothing) {
    AdManager& m = object("Lonely").addComponent<AdManager>();
    m.useTimedAds = true;
    m.adsClamp = {1, 1};
    // The timer comes due repeatedly here, so its own path runs without a service too, not just
    // the direct calls below.
    stepSeconds(10);
    m.showMidInterAd();
    m.showLevelStartInter();
    EXPECT_EQ(m.getMiddleInterData(), "");
    EXPECT_TRUE(m.isPlaying());
    EXPECT_EQ(trace.count("\"sdk\""), 0);
}

} // namespace
} // namespace tether
