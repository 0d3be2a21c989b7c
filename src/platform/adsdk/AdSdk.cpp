/*
 * Translates the SDK's enums and error codes to and from text, and passes the SDK operations on to
 * the current simulator. The static operations hold no state: subscriptions, loads and views are
 * handed to the simulator, which is looked up again on each call. The name functions work from
 * fixed tables and switches and need no simulator.
 */
#include "platform/adsdk/AdSdk.h"

#include "platform/adsdk/AdSimulator.h"

namespace tether {

namespace {
// Indexed by the AdFormat value, so the order must match the enum: Rewarded is 2 and reads
// "rewarded". With too few names the last entries would be null pointers; too many would not
// compile.
constexpr const char* kFormatNames[kAdFormatCount] = {
    "appOpen", "interstitial", "rewarded", "rewardedInterstitial", "banner", "mrec"};

struct NamedCode {
    int code;
    const char* name;
};
constexpr NamedCode kErrorNames[] = {
    {AdErrorCode::Unspecified, "Unspecified"},
    {AdErrorCode::NoFill, "NoFill"},
    {AdErrorCode::AdLoadFailed, "AdLoadFailed"},
    {AdErrorCode::NetworkError, "NetworkError"},
    {AdErrorCode::NetworkTimeout, "NetworkTimeout"},
    {AdErrorCode::NoNetwork, "NoNetwork"},
    {AdErrorCode::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing"},
    {AdErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady"},
};
} // namespace

const char* adFormatName(AdFormat format) {
    // There is no range check, so the format must be one of the declared enumerators.
    return kFormatNames[static_cast<int>(format)];
}

// The match is exact, including case: "mrec" gives MRec, while "MRec" gives false. On false,
// format keeps the value it had.
bool adFormatFromName(std::string_view name, AdFormat& format) {
    for (int i = 0; i < kAdFormatCount; ++i)
        if (name == kFormatNames[i]) {
            format = static_cast<AdFormat>(i);
            return true;
        }
    return false;
}

const char* adReportName(AdReport report) {
    // With no default case, a compiler can warn when a new enumerator lacks a name. A value
    // outside the enum falls through to "unknown".
    switch (report) {
    case AdReport::Loaded:
        return "loaded";
    case AdReport::LoadFailed:
        return "loadFailed";
    case AdReport::DisplayFailed:
        return "displayFailed";
    case AdReport::Displayed:
        return "displayed";
    case AdReport::Clicked:
        return "clicked";
    case AdReport::Hidden:
        return "hidden";
    case AdReport::RewardReceived:
        return "rewardReceived";
    case AdReport::RevenuePaid:
        return "revenuePaid";
    }
    return "unknown";
}

const char* adViewPositionName(AdViewPosition position) {
    return position == AdViewPosition::TopCenter ? "topCenter" : "bottomCenter";
}

std::string adErrorCodeName(int code) {
    // The table is searched from top to bottom: -1009 gives "NoNetwork", and a code without an
    // entry comes back as its digits.
    for (const NamedCode& n : kErrorNames)
        if (n.code == code) return n.name;
    return std::to_string(code);
}

void AdSdk::setSdkKey(std::string_view key) {
    AdSimulator::current().setSdkKey(key);
}
void AdSdk::initialize() {
    AdSimulator::current().initialize();
}
void AdSdk::onInitialized(Ref<Object> owner, SdkInitializedHandler handler) {
    AdSimulator::current().onInitialized(owner, std::move(handler));
}
void AdSdk::subscribe(AdFormat format, AdReport report, Ref<Object> owner,
                      AdReportHandler handler) {
    AdSimulator::current().subscribe(format, report, owner, std::move(handler));
}
void AdSdk::load(AdFormat format, std::string_view adUnitId) {
    AdSimulator::current().load(format, adUnitId);
}
bool AdSdk::isReady(AdFormat format, std::string_view adUnitId) {
    return AdSimulator::current().isReady(format, adUnitId);
}
void AdSdk::show(AdFormat format, std::string_view adUnitId) {
    AdSimulator::current().show(format, adUnitId);
}
void AdSdk::createView(AdFormat format, std::string_view adUnitId, AdViewPosition position) {
    AdSimulator::current().createView(format, adUnitId, position);
}
void AdSdk::setBannerBackgroundColor(std::string_view adUnitId, Color color) {
    AdSimulator::current().setBannerBackgroundColor(adUnitId, color);
}
void AdSdk::showView(AdFormat format, std::string_view adUnitId) {
    // Showing and hiding are one simulator call with a different flag, so a view has a single
    // shown state.
    AdSimulator::current().setViewShown(format, adUnitId, true);
}
void AdSdk::hideView(AdFormat format, std::string_view adUnitId) {
    AdSimulator::current().setViewShown(format, adUnitId, false);
}

} // namespace tether
