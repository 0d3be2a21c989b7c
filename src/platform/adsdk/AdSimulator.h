#pragma once
// The deterministic stand-in for the ad mediation SDK. It answers every AdSdk
// call with the reports a real SDK would send, timed by its settings, and
// delivers them at the start of a later frame. Each engine has its own (an
// engine service, created on the first SDK call or settings change).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/AdSdk.h"
#include "platform/core/System.h"

namespace tether {

class Engine;

/// How one format answers. Times are seconds on the SDK's own clock, which
/// follows the engine's unscaled frame time (a paused game does not stop ads).
struct AdFormatSettings {
    bool fill = true;                    // loads succeed
    int errorCode = AdErrorCode::NoFill; // the load failure when there is no fill
    int failLoads = 0;                   // the next N loads fail with errorCode anyway
    double latency = 0.5;                // from a load request (or a view's creation) to its report
    double showDuration = 5;             // from a show to the hidden report
    int displayErrorCode = 0;            // non-zero: shows of loaded ads fail with it
    bool grantReward = true;             // rewarded formats report a reward before hidden
    AdReward reward{"coins", 1};
    double revenue = 0.01;
};

struct AdSimulatorSettings {
    int initFrames = 1; // frames from an initialisation request to its report
    AdFormatSettings formats[kAdFormatCount];
    AdFormatSettings& of(AdFormat f) { return formats[static_cast<int>(f)]; }
    const AdFormatSettings& of(AdFormat f) const { return formats[static_cast<int>(f)]; }
};

class AdSimulator : public System {
  public:
    explicit AdSimulator(Engine& engine) : m_engine(engine) {}
    /// The current engine's simulator.
    static AdSimulator& current();

    AdSimulatorSettings& settings() { return m_settings; }

    struct ViewState {
        AdFormat format = AdFormat::Banner;
        std::string adUnitId;
        AdViewPosition position = AdViewPosition::TopCenter;
        bool hasBackground = false;
        Color background{0, 0, 0, 0};
        bool shown = false;
        bool loaded = false;
        int creations = 0;
        bool revenuePaid = false; // for the current load
    };
    /// The banner or medium-rectangle view on `adUnitId`, or null.
    const ViewState* view(AdFormat format, std::string_view adUnitId) const;
    /// Full-screen ads of `format` on screen now.
    int showing(AdFormat format) const;
    /// The player taps the ad of `format` on screen (a shown view or a showing
    /// full-screen ad): a clicked report follows. False when nothing is there.
    bool click(AdFormat format);
    size_t pendingReports() const { return m_pending.size(); }

    /// What a player would see of the ads now (the window draws it; nothing
    /// here changes a report or its timing).
    struct OnScreen {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        double hiddenIn = 0; // seconds until its hidden report
        AdReward reward;     // what a rewarded format grants
    };
    std::vector<OnScreen> onScreen() const;
    /// Full-screen ads loaded and ready to show, by format and unit.
    std::vector<std::pair<AdFormat, std::string>> readyAds() const;
    const std::vector<ViewState>& views() const { return m_views; }
    bool keySet() const { return m_keySet; }

    // AdSdk's calls land here.
    void setSdkKey(std::string_view key);
    void initialize();
    void onInitialized(Ref<Object> owner, SdkInitializedHandler handler);
    void subscribe(AdFormat format, AdReport report, Ref<Object> owner, AdReportHandler handler);
    void load(AdFormat format, std::string_view adUnitId);
    bool isReady(AdFormat format, std::string_view adUnitId);
    void show(AdFormat format, std::string_view adUnitId);
    void createView(AdFormat format, std::string_view adUnitId, AdViewPosition position);
    void setBannerBackgroundColor(std::string_view adUnitId, Color color);
    void setViewShown(AdFormat format, std::string_view adUnitId, bool shown);

    /// Delivers the reports that are due (phase 1 of the frame).
    void frameStart() override;

  private:
    struct Pending {
        uint64_t seq = 0;
        int64_t dueFrame = 0;
        double dueTime = 0;
        bool initialization = false;
        AdReportData data;
    };
    struct Subscription {
        AdFormat format;
        AdReport report;
        Ref<Object> owner;
        bool owned;
        AdReportHandler handler;
    };
    struct InitSubscription {
        Ref<Object> owner;
        bool owned;
        SdkInitializedHandler handler;
    };
    struct ReadyAd {
        AdFormat format;
        std::string adUnitId;
    };
    struct ShowingAd {
        AdFormat format;
        std::string adUnitId;
    };

    void schedule(AdFormat format, AdReport report, std::string_view adUnitId, double delay,
                  int errorCode = 0);
    void deliver(Pending& p);
    void apply(const AdReportData& r);
    void traceReport(const AdReportData& r) const;
    AdInfo infoFor(AdFormat format, std::string_view adUnitId) const;
    ViewState* findView(AdFormat format, std::string_view adUnitId);
    void setReady(AdFormat format, std::string_view adUnitId, bool ready);

    AdSimulatorSettings m_settings;
    Engine& m_engine;
    double m_clock = 0;
    uint64_t m_seq = 0;
    bool m_keySet = false;
    std::vector<Pending> m_pending;
    std::vector<Pending> m_due;
    std::vector<Subscription> m_subscriptions;
    std::vector<InitSubscription> m_initSubscriptions;
    std::vector<ReadyAd> m_ready;
    std::vector<ShowingAd> m_showing;
    std::vector<ViewState> m_views;
};

} // namespace tether
