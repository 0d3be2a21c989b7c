/*
 * Drives the ad SDK through its static calls and checks what the simulator behind it sends back. A
 * test sets the simulator up with JSON, requests a load, show or view, and then steps frames of
 * 0.02 s, because reports arrive on a later frame and not inside the request. The fixture gathers
 * reports in `seen` and trace events in `trace`, and the tests compare their order, timing and
 * contents. A handler has to be subscribed before the frame that delivers its report.
 */
#include <string>
#include <vector>

#include "ads/AdBuildSettings.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/adsdk/AdSdkSettings.h"
#include "platform/adsdk/AdSimulator.h"
#include "platform/core/Trace.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

// Installs itself as the trace sink for as long as it lives. Each event is copied into a string,
// so the lines can be read after the call that sent them has returned.
struct TraceLines : TraceSink {
    TraceLines() { Trace::setSink(this); }
    ~TraceLines() override { Trace::setSink(nullptr); }
    void event(std::string_view members) override { lines.emplace_back(members); }
    // Matches text anywhere within a single line, so a test can quote just the members it cares
    // about.
    bool has(std::string_view text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// A report with the frame on which its handler ran.
struct Seen {
    int64_t frame;
    AdReportData data;
};

class AdSimulatorTest : public testing::EngineFixture {
  protected:
    AdSimulator& sim() { return engine.service<AdSimulator>(); }

    // A refused setting fails the test, but the fatal assertion returns from this helper alone and
    // the test body goes on.
    void configure(const char* json) {
        std::string error;
        ASSERT_TRUE(configureAdSimulator(json, error)) << error;
    }
    /// Records every report of `format` in `seen`.
    void record(AdFormat format) {
        // Subscribed without an owner, so these handlers are not tied to the life of a game
        // object. They write to the fixture through `this`.
        for (AdReport r :
             {AdReport::Loaded, AdReport::LoadFailed, AdReport::DisplayFailed, AdReport::Displayed,
              AdReport::Clicked, AdReport::Hidden, AdReport::RewardReceived, AdReport::RevenuePaid})
            AdSdk::subscribe(format, r, nullptr, [this](const AdReportData& d) {
                seen.push_back({engine.frameCount(), d});
            });
    }
    // Reduces `seen` to the kinds of report in order of arrival, so a whole sequence can be
    // compared at once.
    std::vector<AdReport> reports() const {
        std::vector<AdReport> out;
        for (auto& s : seen)
            out.push_back(s.data.report);
        return out;
    }

    // Being a member of the derived fixture, the sink is installed after the base fixture is built
    // and removed before that is torn down.
    TraceLines trace;
    std::vector<Seen> seen;
};

TEST_F(AdSimulatorTest, LoadReportsFillOrTheSetErrorAfterTheLatency) {
    // With fill off and no errorCode the report carries 204, NoFill. The third case sets its
    // values at the top level, where they reach the interstitial format too. The code -77 has no
    // name of its own, so its number is given as text.
    struct Case {
        const char* settings;
        AdReport report;
        int code;
        const char* name;
    } cases[] = {
        {R"({"interstitial": {"latency": 0.1}})", AdReport::Loaded, 0, ""},
        {R"({"interstitial": {"latency": 0.1, "fill": false}})", AdReport::LoadFailed, 204,
         "NoFill"},
        {R"({"latency": 0.1, "fill": false, "errorCode": -1009})", AdReport::LoadFailed, -1009,
         "NoNetwork"},
        {R"({"interstitial": {"latency": 0.1, "fill": false, "errorCode": -77}})",
         AdReport::LoadFailed, -77, "-77"},
    };
    record(AdFormat::Interstitial);
    stepFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // Clearing here lets the checks below count the reports of this case alone.
        seen.clear();
        configure(c.settings);
        // The pointer difference is the index of the case, giving unit-0 to unit-3. A fresh unit
        // keeps the ad that loaded in the first case from making a later one look ready.
        const std::string unit = "unit-" + std::to_string(&c - cases);
        AdSdk::load(AdFormat::Interstitial, unit);
        stepFrames(4); // 0.08 s later: not yet
        EXPECT_TRUE(seen.empty());
        EXPECT_FALSE(AdSdk::isReady(AdFormat::Interstitial, unit));
        stepFrames(1); // 0.1 s after the request
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].data.report, c.report);
        EXPECT_EQ(seen[0].data.adUnitId, unit);
        // Readiness belongs to one unit of one format: the same unit name under another format, or
        // another unit of this format, stays unready.
        EXPECT_EQ(AdSdk::isReady(AdFormat::Interstitial, unit), c.report == AdReport::Loaded);
        EXPECT_FALSE(AdSdk::isReady(AdFormat::Interstitial, "other"));
        EXPECT_FALSE(AdSdk::isReady(AdFormat::Rewarded, unit));
        if (c.report == AdReport::LoadFailed) {
            EXPECT_EQ(seen[0].data.error.code, c.code);
            EXPECT_EQ(seen[0].data.error.name, c.name);
            EXPECT_TRUE(trace.has("\"sdk_report\":\"loadFailed\",\"format\":\"interstitial\","
                                  "\"unit\":\"" +
                                  unit + "\",\"code\":" + std::to_string(c.code)));
        }
    }
}

TEST_F(AdSimulatorTest, FailLoadsFailsTheNextLoadsThenFills) {
    // Zero latency delivers each result on the next frame, so one step per load is enough. The
    // count of 2 runs down with the loads: two fail and the third fills.
    configure(R"({"rewarded": {"failLoads": 2, "latency": 0}})");
    record(AdFormat::Rewarded);
    for (int i = 0; i < 3; ++i) {
        AdSdk::load(AdFormat::Rewarded, "r");
        stepFrames(1);
    }
    EXPECT_EQ(reports(),
              (std::vector{AdReport::LoadFailed, AdReport::LoadFailed, AdReport::Loaded}));
}

TEST_F(AdSimulatorTest, EachInitialisationRequestGetsItsOwnLaterReport) {
    int reportsSeen = 0;
    std::vector<int64_t> frames;
    AdSdk::setSdkKey(AdBuildSettings::SdkKey);
    AdSdk::initialize();
    // Subscribed after the first request and still told of it, because the report waits for a
    // later frame. That is why two reports are expected below.
    AdSdk::onInitialized(nullptr, [&](const SdkConfiguration& c) {
        EXPECT_TRUE(c.initialized);
        ++reportsSeen;
        frames.push_back(engine.frameCount());
    });
    AdSdk::initialize();
    EXPECT_EQ(reportsSeen, 0); // never during the request
    stepFrames(3);
    EXPECT_EQ(reportsSeen, 2);
    // Both requests were made before the first frame and both are answered on frame 1; two
    // requests are not merged into one report.
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 1}));

    // The delay counts from the request: nothing after two frames, the report on the third.
    configure(R"({"initFrames": 3})");
    AdSdk::initialize();
    stepFrames(2);
    EXPECT_EQ(reportsSeen, 2);
    stepFrames(1);
    EXPECT_EQ(reportsSeen, 3);
}

TEST_F(AdSimulatorTest, ShowOfAnUnloadedUnitReportsADisplayFailure) {
    record(AdFormat::Interstitial);
    // The failure comes as a report on the next frame, like a successful show, and the count of
    // ads on screen stays at 0.
    AdSdk::show(AdFormat::Interstitial, "nothing-here");
    stepFrames(1);
    ASSERT_EQ(reports(), std::vector{AdReport::DisplayFailed});
    EXPECT_EQ(seen[0].data.error.code, AdErrorCode::FullscreenAdNotReady);
    EXPECT_EQ(seen[0].data.error.name, "FullscreenAdNotReady");
    EXPECT_EQ(sim().showing(AdFormat::Interstitial), 0);
}

TEST_F(AdSimulatorTest, ShowReportsDisplayedThenHiddenAfterTheShowTime) {
    configure(
        R"({"latency": 0, "showDuration": 1, "rewarded": {"reward": {"label": "tip", "amount": 3}}})");
    record(AdFormat::Rewarded);
    AdSdk::load(AdFormat::Rewarded, "r");
    stepFrames(1);
    ASSERT_TRUE(AdSdk::isReady(AdFormat::Rewarded, "r"));
    seen.clear();
    AdSdk::show(AdFormat::Rewarded, "r");
    EXPECT_FALSE(AdSdk::isReady(AdFormat::Rewarded, "r")); // used up by the show
    // The impression and its revenue arrive together on the first frame after the show.
    stepFrames(1);
    EXPECT_EQ(reports(), (std::vector{AdReport::Displayed, AdReport::RevenuePaid}));
    EXPECT_EQ(sim().showing(AdFormat::Rewarded), 1);

    // Accepted because a rewarded ad is on screen at this moment; the report follows on a later
    // frame.
    EXPECT_TRUE(sim().click(AdFormat::Rewarded));
    // 0.96 s is 48 frames. With the one stepped above that makes 49, or 0.98 s, so the ad is still
    // up and the click is the latest report.
    stepSeconds(0.96);
    EXPECT_EQ(seen.back().data.report, AdReport::Clicked);
    stepFrames(1); // one second after the show
    // The reward comes before Hidden, so a handler that reacts to the closing already knows
    // whether the reward was earned.
    EXPECT_EQ(reports(), (std::vector{AdReport::Displayed, AdReport::RevenuePaid, AdReport::Clicked,
                                      AdReport::RewardReceived, AdReport::Hidden}));
    // Index 3 is the RewardReceived report in the sequence just checked.
    EXPECT_EQ(seen[3].data.reward.label, "tip");
    EXPECT_EQ(seen[3].data.reward.amount, 3);
    EXPECT_EQ(sim().showing(AdFormat::Rewarded), 0);
    EXPECT_TRUE(
        trace.has("\"sdk_report\":\"rewardReceived\",\"format\":\"rewarded\",\"unit\":\"r\","
                  "\"label\":\"tip\",\"amount\":3"));

    // A loaded ad that fails to display is used up too.
    configure(R"({"rewarded": {"displayErrorCode": -23}})");
    // The settings above name just the display error. The zero latency configured earlier is
    // relied on to have this ad loaded after one frame.
    AdSdk::load(AdFormat::Rewarded, "r");
    stepFrames(1);
    seen.clear();
    AdSdk::show(AdFormat::Rewarded, "r");
    stepFrames(1);
    ASSERT_EQ(reports(), std::vector{AdReport::DisplayFailed});
    // The name is looked up from the configured code -23.
    EXPECT_EQ(seen[0].data.error.name, "FullscreenAdAlreadyShowing");
    EXPECT_FALSE(AdSdk::isReady(AdFormat::Rewarded, "r"));
}

TEST_F(AdSimulatorTest, ViewsKeepPositionBackgroundAndShownState) {
    configure(R"({"latency": 0})");
    record(AdFormat::Banner);
    AdSdk::createView(AdFormat::Banner, "b", AdViewPosition::TopCenter);
    AdSdk::setBannerBackgroundColor("b", Color{0, 0, 0, 1});
    AdSdk::createView(AdFormat::MRec, "m", AdViewPosition::BottomCenter);
    // These pointers are kept and read again after later calls, including a second createView for
    // the same unit, so they follow the live state of the view.
    auto* banner = sim().view(AdFormat::Banner, "b");
    auto* mrec = sim().view(AdFormat::MRec, "m");
    ASSERT_TRUE(banner && mrec);
    EXPECT_EQ(banner->position, AdViewPosition::TopCenter);
    EXPECT_TRUE(banner->hasBackground);
    EXPECT_EQ(banner->background, (Color{0, 0, 0, 1}));
    EXPECT_EQ(mrec->position, AdViewPosition::BottomCenter);
    EXPECT_FALSE(mrec->hasBackground);
    EXPECT_FALSE(banner->shown); // hidden until shown
    // A click needs a view on screen; one that was created but not shown does not count.
    EXPECT_FALSE(sim().click(AdFormat::Banner));

    AdSdk::showView(AdFormat::Banner, "b");
    stepFrames(2); // loaded, then the revenue of the shown view
    EXPECT_TRUE(banner->shown);
    // Just banner reports are recorded, so the load of the MRec view does not appear here.
    EXPECT_EQ(reports(), (std::vector{AdReport::Loaded, AdReport::RevenuePaid}));

    // Created again: a new load, the background is set afresh, still shown.
    AdSdk::createView(AdFormat::Banner, "b", AdViewPosition::TopCenter);
    // The same view object is reused and counts its creations. Code that wants a background has to
    // set the colour again after each createView.
    EXPECT_EQ(banner->creations, 2);
    EXPECT_FALSE(banner->hasBackground);
    EXPECT_TRUE(banner->shown);
    stepFrames(2);
    // Two reports from the first creation, plus a new Loaded and RevenuePaid from the second.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_TRUE(sim().click(AdFormat::Banner));
    AdSdk::hideView(AdFormat::Banner, "b");
    EXPECT_FALSE(banner->shown);
    EXPECT_FALSE(sim().click(AdFormat::Banner));
    stepFrames(1);
    // The click was accepted before the view was hidden, so its report is still delivered
    // afterwards.
    EXPECT_EQ(seen.back().data.report, AdReport::Clicked);
    EXPECT_TRUE(trace.has("\"sdk\":\"createView\",\"format\":\"mrec\",\"unit\":\"m\","
                          "\"position\":\"bottomCenter\""));
    EXPECT_TRUE(trace.has("\"sdk\":\"setBackground\",\"format\":\"banner\",\"unit\":\"b\","
                          "\"color\":[0,0,0,1]"));
}

TEST_F(AdSimulatorTest, HandlersOfADestroyedOwnerAreDropped) {
    GameObject& owner = object("Owner");
    int calls = 0;
    AdSdk::subscribe(AdFormat::AppOpen, AdReport::Loaded, &owner,
                     [&](const AdReportData&) { ++calls; });
    AdSdk::onInitialized(&owner, [&](const SdkConfiguration&) { ++calls; });
    AdSdk::load(AdFormat::AppOpen, "a");
    AdSdk::initialize();
    // Both requests were made while the owner was alive, so their reports are still outstanding
    // when it goes. The handlers have to be dropped at delivery or before.
    engine.destroyImmediate(owner);
    configure(R"({"appOpen": {"latency": 0}})");
    // 30 frames are 0.6 s, which leaves time for both reports to come due.
    stepFrames(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdSimulatorTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    configure(R"({"latency": 0})");
    int calls = 0;
    // The throwing handler is subscribed first, so the count below shows that its exception does
    // not end the delivery.
    AdSdk::subscribe(AdFormat::AppOpen, AdReport::Loaded, nullptr,
                     [](const AdReportData&) { throw std::runtime_error("boom"); });
    AdSdk::subscribe(AdFormat::AppOpen, AdReport::Loaded, nullptr,
                     [&](const AdReportData&) { ++calls; });
    AdSdk::load(AdFormat::AppOpen, "a");
    stepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.contains("boom in an ad SDK loaded handler"));
}

TEST_F(AdSimulatorTest, TheKeyNeverAppearsInTraceOrLog) {
    const std::string key(AdBuildSettings::SdkKey);
    ASSERT_EQ(key.size(), 86u);
    AdSdk::setSdkKey(key);
    AdSdk::initialize();
    AdSdk::onInitialized(nullptr, [](const SdkConfiguration&) {});
    stepFrames(3);
    EXPECT_TRUE(sim().keySet());
    // The event itself is still traced, with a fixed mask in place of the key.
    EXPECT_TRUE(trace.has("\"sdk\":\"setKey\",\"key\":\"********\""));
    for (auto& l : trace.lines)
        EXPECT_EQ(l.find(key), std::string::npos) << l;
    for (auto& l : log.lines)
        EXPECT_EQ(l.text.find(key), std::string::npos) << l.text;
    // Looks for parts of the key as well, in case a line holds a shortened one. With 86 characters
    // the pieces start at 0, 16, 32, 48 and 64; a piece at 80 would run past the end.
    for (size_t i = 0; i + 16 <= key.size(); i += 16)
        for (auto& l : trace.lines)
            EXPECT_EQ(l.find(key.substr(i, 16)), std::string::npos);
}

TEST_F(AdSimulatorTest, BadSettingsAreRefusedWithTheirPlaceAndChangeNothing) {
    // The expected text names the place as a dotted path, such as rewarded.reward.label, and is
    // searched for within the full message.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {"[1]", "expected a JSON object"},
        {"{", "expected a JSON object"},
        {R"({"fil": true})", "fil: unknown key"},
        {R"({"interstitial": {"latency": -1}})",
         "interstitial.latency: expected a number of seconds"},
        {R"({"interstitial": 3})", "interstitial: expected an object"},
        {R"({"banner": {"fill": "no"}})", "banner.fill: expected true or false"},
        {R"({"initFrames": 0})", "initFrames: expected a whole number, 1 or more"},
        {R"({"click": "poster"})", "click: expected an ad format name"},
        {R"({"click": "banner"})", "click: no banner ad on screen"},
        {R"({"rewarded": {"reward": {"label": 4}}})", "rewarded.reward.label: expected text"},
        {R"({"latency": 9, "rewarded": {"failLoads": 1.5}})",
         "rewarded.failLoads: expected a whole number"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(configureAdSimulator(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave " << error;
    }
    // The last case has a valid latency of 9 in front of a bad failLoads. Rewarded still has 0.5,
    // so settings are checked as a whole before a value is applied.
    EXPECT_EQ(sim().settings().of(AdFormat::Rewarded).latency, 0.5);

    // The format's own value wins over the top-level one although it is written first, so the
    // order of the keys does not matter.
    configure(R"({"mrec": {"latency": 2}, "latency": 1})");
    EXPECT_EQ(sim().settings().of(AdFormat::MRec).latency, 2);
    EXPECT_EQ(sim().settings().of(AdFormat::Banner).latency, 1);
}

} // namespace
} // namespace tether
