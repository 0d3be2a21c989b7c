#pragma once
// The ad mediation SDK as the ad service sees it: the key, initialisation,
// per-format load / ready / show, banner and medium-rectangle views, and the
// per-format reports. This build runs the deterministic simulator behind it
// (AdSimulator.h); a phone build replaces this folder with the real SDK.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace tether {

enum class AdFormat { AppOpen, Interstitial, Rewarded, RewardedInterstitial, Banner, MRec };
constexpr int kAdFormatCount = 6;

enum class AdReport {
    Loaded,
    LoadFailed,
    DisplayFailed,
    Displayed,
    Clicked,
    Hidden,
    RewardReceived,
    RevenuePaid,
};

enum class AdViewPosition { TopCenter, BottomCenter };

/// Names used in traces and scenario settings: "appOpen", "interstitial",
/// "rewarded", "rewardedInterstitial", "banner", "mrec".
const char* adFormatName(AdFormat format);
bool adFormatFromName(std::string_view name, AdFormat& format);
/// "loaded", "loadFailed", "displayFailed", "displayed", "clicked", "hidden",
/// "rewardReceived", "revenuePaid".
const char* adReportName(AdReport report);
const char* adViewPositionName(AdViewPosition position); // "topCenter", "bottomCenter"

/// The SDK's error codes that have a name.
namespace AdErrorCode {
constexpr int Unspecified = -1;
constexpr int NoFill = 204;
constexpr int AdLoadFailed = -5001;
constexpr int NetworkError = -1000;
constexpr int NetworkTimeout = -1001;
constexpr int NoNetwork = -1009;
constexpr int FullscreenAdAlreadyShowing = -23;
constexpr int FullscreenAdNotReady = -24;
} // namespace AdErrorCode

/// The SDK's name for an error code ("NoFill"), or its decimal number when it
/// has no name for it ("-77").
std::string adErrorCodeName(int code);

/// What the SDK knows about an ad that a report concerns.
struct AdInfo {
    std::string adUnitIdentifier;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;
    double revenue = 0; // in US dollars
};

/// Why a load or a display failed.
struct AdError {
    int code = AdErrorCode::Unspecified;
    std::string name; // adErrorCodeName(code)
};

/// What a rewarded format grants: a label and an amount.
struct AdReward {
    std::string label;
    int amount = 0;
};

/// One report of the SDK. Only the members that belong to the report are
/// meaningful: `error` for the failures, `reward` for reward received.
struct AdReportData {
    AdFormat format = AdFormat::Interstitial;
    AdReport report = AdReport::Loaded;
    std::string adUnitId;
    AdInfo info;
    AdError error;
    AdReward reward;
};

/// The configuration that comes with the initialised report.
struct SdkConfiguration {
    bool initialized = true;
    std::string countryCode;
};

using AdReportHandler = std::function<void(const AdReportData&)>;
using SdkInitializedHandler = std::function<void(const SdkConfiguration&)>;

/// The SDK's operations. Reports are delivered on the main thread at the start
/// of a later frame, to the handlers subscribed at that moment, in the order
/// they subscribed. A handler's `owner` is the object that subscribed it: once
/// the owner is destroyed, its handlers are dropped instead of called.
class AdSdk {
  public:
    /// Hands the SDK key over; never logged, and masked in the trace.
    static void setSdkKey(std::string_view key);
    /// Requests initialisation (no ad unit list); each request is answered by
    /// one initialised report.
    static void initialize();
    static void onInitialized(Ref<Object> owner, SdkInitializedHandler handler);

    /// Subscribes to one report of one format.
    static void subscribe(AdFormat format, AdReport report, Ref<Object> owner,
                          AdReportHandler handler);

    // Full-screen formats: app-open, interstitial, rewarded, rewarded interstitial.
    static void load(AdFormat format, std::string_view adUnitId);
    static bool isReady(AdFormat format, std::string_view adUnitId);
    /// Shows with no placement and no custom data. Nothing loaded on the unit
    /// is answered by a display-failed report.
    static void show(AdFormat format, std::string_view adUnitId);

    // Banner and medium-rectangle views. Creating a view again on the same
    // unit replaces its position and background and starts a new load; the
    // view keeps being shown or hidden.
    static void createView(AdFormat format, std::string_view adUnitId, AdViewPosition position);
    static void setBannerBackgroundColor(std::string_view adUnitId, Color color);
    static void showView(AdFormat format, std::string_view adUnitId);
    static void hideView(AdFormat format, std::string_view adUnitId);
};

} // namespace tether
