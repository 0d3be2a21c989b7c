#pragma once
#include <string>

#include "platform/adsdk/AdSdk.h"
#include "platform/core/Component.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

/// The ad service: the one component that talks to the ad SDK. It lives in
/// the boot scene, survives every scene load, starts the SDK, sets up the six
/// ad formats and keeps the full-screen ones loaded, retrying failed loads
/// with an exponential back-off. Every SDK report but the app-open dismissal
/// is logged; no reward is granted here.
class AdController : public Component {
  public:
    /// The current interstitial unit: loaded by LoadInterstitial, tested and
    /// shown by ShowInterstitial; the ad scheduler replaces it.
    std::string _adUnitId;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int rewardedInterstitialRetryAttempt = 0;

    /// The cached result of Instance().
    static Ref<AdController> _instance;
    /// The ad service, or null: when the cached one is gone, looks for an
    /// active one in the loaded scenes and caches what it finds.
    static AdController* Instance();

    void awake() override;
    void start() override;

    /// Shows the app-open ad if one is ready, else requests one and shows nothing.
    void ShowAdIfReady();
    void OnAppOpenDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    /// Replaces the interstitial unit; loads nothing.
    void setMidInterAdUnitId(std::string adUnit);
    /// Shows the interstitial of `_adUnitId` if it is ready; never loads.
    void ShowInterstitial();
    void InitializeRewardedInterstitialAds();
    void ShowRewardedInterstitialAd();
    void InitializeBannerAds();
    void showbanner();
    void hidebanner();
    void showmrec();
    void hidemrec();
    /// Shows on the fixed interstitial unit without testing readiness.
    void showinters();
    /// Shows a rewarded ad without testing readiness; reports no outcome.
    void showrewared();

    static void reflect(TypeBuilder<AdController>& t);

  private:
    // Targets of the back-off retries (delayed calls by name).
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadRewardedInterstitialAd();

    void RegisterAppOpenReload(const SdkConfiguration& config);
    void InitializeAllFormats(const SdkConfiguration& config);
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeMRecAds();

    void on(AdFormat format, AdReport report, void (AdController::*handler)(const AdReportData&));
    void retryLoad(int& attempt, const char* loadMethod, const std::string& line);

    void onInterstitialLoaded(const AdReportData& r);
    void onInterstitialLoadFailed(const AdReportData& r);
    void onInterstitialDisplayFailed(const AdReportData& r);
    void onInterstitialHidden(const AdReportData& r);
    void onInterstitialRevenuePaid(const AdReportData& r);
    void onRewardedLoaded(const AdReportData& r);
    void onRewardedLoadFailed(const AdReportData& r);
    void onRewardedDisplayFailed(const AdReportData& r);
    void onRewardedDisplayed(const AdReportData& r);
    void onRewardedClicked(const AdReportData& r);
    void onRewardedHidden(const AdReportData& r);
    void onRewardedRewardReceived(const AdReportData& r);
    void onRewardedRevenuePaid(const AdReportData& r);
    void onRewardedInterstitialLoaded(const AdReportData& r);
    void onRewardedInterstitialLoadFailed(const AdReportData& r);
    void onRewardedInterstitialDisplayFailed(const AdReportData& r);
    void onRewardedInterstitialDisplayed(const AdReportData& r);
    void onRewardedInterstitialClicked(const AdReportData& r);
    void onRewardedInterstitialHidden(const AdReportData& r);
    void onRewardedInterstitialRewardReceived(const AdReportData& r);
    void onRewardedInterstitialRevenuePaid(const AdReportData& r);
    void onBannerLoaded(const AdReportData& r);
    void onBannerLoadFailed(const AdReportData& r);
    void onBannerClicked(const AdReportData& r);
    void onBannerRevenuePaid(const AdReportData& r);
    void onMRecLoaded(const AdReportData& r);
    void onMRecLoadFailed(const AdReportData& r);
    void onMRecClicked(const AdReportData& r);
    void onMRecRevenuePaid(const AdReportData& r);

    // Which formats have their handlers registered with the SDK.
    bool m_appOpenReloadRegistered = false;
    bool m_interstitialRegistered = false;
    bool m_rewardedRegistered = false;
    bool m_rewardedInterstitialRegistered = false;
    bool m_bannerRegistered = false;
    bool m_mrecRegistered = false;
};

} // namespace tether
