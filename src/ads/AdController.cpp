/*
 * Drives ad formats through one cycle: a load request goes to the SDK, its report comes back to a
 * handler here, and the handler logs it and, for full-screen formats, asks for the next ad. The
 * handlers are subscribed once the SDK reports itself initialised, so start() must run before any
 * format is set up. Failed loads of interstitial, rewarded and rewarded interstitial ads go
 * through a shared delayed retry that calls the load method by its reflected name. Banner and
 * medium rectangle are views instead: created once set up, then shown or hidden on request, with
 * no reload from this class.
 */
#include "ads/AdController.h"

#include <algorithm>
#include <cmath>

#include "ads/AdBuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tether {

// Filled lazily by Instance(); awake() does not set it, so code should go through Instance() and
// not read this directly.
Ref<AdController> AdController::_instance;

namespace {
using namespace AdBuildSettings;

/// The SDK's name for the error, or its decimal code when it has none.
std::string errorText(const AdError& e) {
    return e.name.empty() ? std::to_string(e.code) : e.name;
}
} // namespace

AdController* AdController::Instance() {
    // A null result is not remembered as final: with no engine, or no controller found yet, the
    // next call searches again. Callers must therefore handle null.
    if (!_instance) {
        Engine* engine = Engine::currentOrNull();
        _instance = engine ? engine->findObjectOfType<AdController>() : nullptr;
    }
    return _instance.get();
}

void AdController::awake() {
    // The key is handed over before initialize(), here and again in start(), so that
    // initialisation has the account it belongs to.
    AdSdk::setSdkKey(SdkKey);
    AdSdk::initialize();
    gameObject().setName("AdController");
    // The SDK subscriptions and the pending retries belong to this component, so its object has to
    // outlive the scene it was loaded with.
    Engine::current().keepAcrossLoads(gameObject());
}

void AdController::start() {
    // Subscribed between the two start requests: the set-up runs on an
    // initialised report that arrives after the subscription.
    AdSdk::onInitialized(this, [this](const SdkConfiguration& c) { RegisterAppOpenReload(c); });
    // This is a second subscription to the same report, separate from the app-open one above; both
    // capture this component.
    AdSdk::onInitialized(this, [this](const SdkConfiguration& c) { InitializeAllFormats(c); });
    AdSdk::setSdkKey(SdkKey);
    AdSdk::initialize();
}

void AdController::RegisterAppOpenReload(const SdkConfiguration&) {
    // The flag keeps a repeated initialised report from adding a second handler, which would
    // request two app-open ads for each dismissal. Nothing is loaded here: the first app-open
    // request comes from ShowAdIfReady().
    if (m_appOpenReloadRegistered) return;
    m_appOpenReloadRegistered = true;
    AdSdk::subscribe(AdFormat::AppOpen, AdReport::Hidden, this, [this](const AdReportData& r) {
        OnAppOpenDismissedEvent(r.adUnitId, r.info);
    });
}

// If the initialised report comes more than once, this runs again in full. The flags in the set-up
// methods stop handlers from doubling, but the load and view requests are made again.
void AdController::InitializeAllFormats(const SdkConfiguration&) {
    Log::info("Ad SDK initialized");
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeRewardedInterstitialAds();
    InitializeBannerAds();
    InitializeMRecAds();
}

// Adapts a member function to the SDK's callback form. A subscription is made per format, not per
// ad unit, so reports for every unit of that format reach the same handler and share its retry
// counter. The lambda holds a bare pointer to this component and must not run after the component
// is gone.
void AdController::on(AdFormat format, AdReport report,
                      void (AdController::*handler)(const AdReportData&)) {
    AdSdk::subscribe(format, report, this,
                     [this, handler](const AdReportData& r) { (this->*handler)(r); });
}

// The counter is raised before the delay is worked out, so the first failure waits 2, the second
// 4, the third 8. From the sixth failure on, the exponent stays at 6 and the delay at 64, while
// the counter goes on rising until a loaded report sets it back to 0. The method name must be one
// registered in reflect(), as the call is looked up by that text.
void AdController::retryLoad(int& attempt, const char* loadMethod, const std::string& line) {
    ++attempt;
    const double delay = std::pow(2.0, std::min(6, attempt));
    Log::info(line);
    invoke(loadMethod, static_cast<float>(delay));
}

// App-open

void AdController::ShowAdIfReady() {
    // An ad requested in the else branch is not shown when it arrives; it waits for the next call
    // of this method.
    if (AdSdk::isReady(AdFormat::AppOpen, AppOpenAdUnitId))
        AdSdk::show(AdFormat::AppOpen, AppOpenAdUnitId);
    else
        AdSdk::load(AdFormat::AppOpen, AppOpenAdUnitId);
}

// Both arguments are ignored, because there is a single app-open unit to reload. That lets
// reflect() offer this method by name with an empty information record.
void AdController::OnAppOpenDismissedEvent(const std::string&, const AdInfo&) {
    AdSdk::load(AdFormat::AppOpen, AppOpenAdUnitId);
}

// Interstitial

void AdController::InitializeInterstitialAds() {
    // Only the subscriptions are guarded; the load below runs on each call. Without the guard, a
    // second call would make every report run its handler twice, so one failure would raise the
    // counter by two and queue two retries.
    if (!m_interstitialRegistered) {
        m_interstitialRegistered = true;
        on(AdFormat::Interstitial, AdReport::Loaded, &AdController::onInterstitialLoaded);
        on(AdFormat::Interstitial, AdReport::LoadFailed, &AdController::onInterstitialLoadFailed);
        on(AdFormat::Interstitial, AdReport::DisplayFailed,
           &AdController::onInterstitialDisplayFailed);
        on(AdFormat::Interstitial, AdReport::Hidden, &AdController::onInterstitialHidden);
        on(AdFormat::Interstitial, AdReport::RevenuePaid, &AdController::onInterstitialRevenuePaid);
    }
    LoadInterstitial();
}

void AdController::LoadInterstitial() {
    // The unit is read when the call runs, not when it was scheduled. A retry that was queued for
    // one unit therefore loads the new one if setMidInterAdUnitId() was called during the wait.
    AdSdk::load(AdFormat::Interstitial, _adUnitId);
}

// An ad already loaded for the old unit is no longer looked at by ShowInterstitial(), which tests
// the new unit; a load has to be requested for it separately.
void AdController::setMidInterAdUnitId(std::string adUnit) {
    _adUnitId = std::move(adUnit);
}

void AdController::ShowInterstitial() {
    if (AdSdk::isReady(AdFormat::Interstitial, _adUnitId))
        AdSdk::show(AdFormat::Interstitial, _adUnitId);
}

void AdController::showinters() {
    AdSdk::show(AdFormat::Interstitial, InterstitialAdUnitId);
}

void AdController::onInterstitialLoaded(const AdReportData&) {
    Log::info("Interstitial loaded");
    // A successful load ends the back-off, so the next failure starts again at a delay of 2.
    interstitialRetryAttempt = 0;
}
void AdController::onInterstitialLoadFailed(const AdReportData& r) {
    retryLoad(interstitialRetryAttempt, "LoadInterstitial",
              "Interstitial failed to load with error code: " + errorText(r.error));
}
// Reloads at once, without a delay and without touching the retry counter; only failed loads count
// towards the back-off.
void AdController::onInterstitialDisplayFailed(const AdReportData& r) {
    Log::info("Interstitial failed to display with error code: " + errorText(r.error));
    LoadInterstitial();
}
// A shown ad is used up, so the next one is requested as soon as this one closes. It is loaded for
// the unit current at that moment.
void AdController::onInterstitialHidden(const AdReportData&) {
    Log::info("Interstitial dismissed");
    LoadInterstitial();
}
void AdController::onInterstitialRevenuePaid(const AdReportData&) {
    Log::info("Interstitial revenue paid");
}

// Rewarded

void AdController::InitializeRewardedAds() {
    // Set up once, like the interstitial handlers. Of these eight reports, Loaded resets the
    // counter, LoadFailed schedules a retry, DisplayFailed and Hidden reload, and the other four
    // are only logged.
    if (!m_rewardedRegistered) {
        m_rewardedRegistered = true;
        on(AdFormat::Rewarded, AdReport::Loaded, &AdController::onRewardedLoaded);
        on(AdFormat::Rewarded, AdReport::LoadFailed, &AdController::onRewardedLoadFailed);
        on(AdFormat::Rewarded, AdReport::DisplayFailed, &AdController::onRewardedDisplayFailed);
        on(AdFormat::Rewarded, AdReport::Displayed, &AdController::onRewardedDisplayed);
        on(AdFormat::Rewarded, AdReport::Clicked, &AdController::onRewardedClicked);
        on(AdFormat::Rewarded, AdReport::Hidden, &AdController::onRewardedHidden);
        on(AdFormat::Rewarded, AdReport::RewardReceived, &AdController::onRewardedRewardReceived);
        on(AdFormat::Rewarded, AdReport::RevenuePaid, &AdController::onRewardedRevenuePaid);
    }
    LoadRewardedAd();
}

void AdController::LoadRewardedAd() {
    AdSdk::load(AdFormat::Rewarded, RewardedAdUnitId);
}

void AdController::showrewared() {
    AdSdk::show(AdFormat::Rewarded, RewardedAdUnitId);
}

void AdController::onRewardedLoaded(const AdReportData&) {
    Log::info("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}
void AdController::onRewardedLoadFailed(const AdReportData& r) {
    // The text "LoadRewardedAd" must match the name in reflect(); renaming one without the other
    // breaks the retry, and the compiler cannot notice it.
    retryLoad(rewardedRetryAttempt, "LoadRewardedAd",
              "Rewarded ad failed to load with error code: " + errorText(r.error));
}
void AdController::onRewardedDisplayFailed(const AdReportData& r) {
    Log::info("Rewarded ad failed to display with error code: " + errorText(r.error));
    LoadRewardedAd();
}
void AdController::onRewardedDisplayed(const AdReportData&) {
    Log::info("Rewarded ad displayed");
}
void AdController::onRewardedClicked(const AdReportData&) {
    Log::info("Rewarded ad clicked");
}
void AdController::onRewardedHidden(const AdReportData&) {
    Log::info("Rewarded ad dismissed");
    LoadRewardedAd();
}
void AdController::onRewardedRewardReceived(const AdReportData&) {
    Log::info("Rewarded ad received reward");
}
void AdController::onRewardedRevenuePaid(const AdReportData&) {
    Log::info("Rewarded ad revenue paid");
}

// Rewarded interstitial

void AdController::InitializeRewardedInterstitialAds() {
    // The guard matters here because this method can also be called by name through reflect(), on
    // top of the call made at initialisation.
    if (!m_rewardedInterstitialRegistered) {
        m_rewardedInterstitialRegistered = true;
        const AdFormat f = AdFormat::RewardedInterstitial;
        on(f, AdReport::Loaded, &AdController::onRewardedInterstitialLoaded);
        on(f, AdReport::LoadFailed, &AdController::onRewardedInterstitialLoadFailed);
        on(f, AdReport::DisplayFailed, &AdController::onRewardedInterstitialDisplayFailed);
        on(f, AdReport::Displayed, &AdController::onRewardedInterstitialDisplayed);
        on(f, AdReport::Clicked, &AdController::onRewardedInterstitialClicked);
        on(f, AdReport::Hidden, &AdController::onRewardedInterstitialHidden);
        on(f, AdReport::RewardReceived, &AdController::onRewardedInterstitialRewardReceived);
        on(f, AdReport::RevenuePaid, &AdController::onRewardedInterstitialRevenuePaid);
    }
    LoadRewardedInterstitialAd();
}

void AdController::LoadRewardedInterstitialAd() {
    AdSdk::load(AdFormat::RewardedInterstitial, RewardedInterstitialAdUnitId);
}

// Does nothing when no ad is ready and requests none; loading is left to the set-up, the retries
// and the reload after dismissal.
void AdController::ShowRewardedInterstitialAd() {
    if (AdSdk::isReady(AdFormat::RewardedInterstitial, RewardedInterstitialAdUnitId))
        AdSdk::show(AdFormat::RewardedInterstitial, RewardedInterstitialAdUnitId);
}

void AdController::onRewardedInterstitialLoaded(const AdReportData&) {
    Log::info("Rewarded interstitial ad loaded");
    rewardedInterstitialRetryAttempt = 0;
}
void AdController::onRewardedInterstitialLoadFailed(const AdReportData& r) {
    retryLoad(rewardedInterstitialRetryAttempt, "LoadRewardedInterstitialAd",
              "Rewarded interstitial ad failed to load with error code: " + errorText(r.error));
}
void AdController::onRewardedInterstitialDisplayFailed(const AdReportData& r) {
    Log::info("Rewarded interstitial ad failed to display with error code: " + errorText(r.error));
    LoadRewardedInterstitialAd();
}
void AdController::onRewardedInterstitialDisplayed(const AdReportData&) {
    Log::info("Rewarded interstitial ad displayed");
}
void AdController::onRewardedInterstitialClicked(const AdReportData&) {
    Log::info("Rewarded interstitial ad clicked");
}
void AdController::onRewardedInterstitialHidden(const AdReportData&) {
    Log::info("Rewarded interstitial ad dismissed");
    LoadRewardedInterstitialAd();
}
void AdController::onRewardedInterstitialRewardReceived(const AdReportData&) {
    Log::info("Rewarded interstitial ad received reward");
}
void AdController::onRewardedInterstitialRevenuePaid(const AdReportData&) {
    Log::info("Rewarded interstitial ad revenue paid");
}

// Banner

void AdController::InitializeBannerAds() {
    if (!m_bannerRegistered) {
        m_bannerRegistered = true;
        on(AdFormat::Banner, AdReport::Loaded, &AdController::onBannerLoaded);
        on(AdFormat::Banner, AdReport::LoadFailed, &AdController::onBannerLoadFailed);
        on(AdFormat::Banner, AdReport::Clicked, &AdController::onBannerClicked);
        on(AdFormat::Banner, AdReport::RevenuePaid, &AdController::onBannerRevenuePaid);
    }
    // Creates the view under the banner unit that showbanner() and hidebanner() later refer to, so
    // this set-up has to come before them. The background colour is set for the same unit.
    AdSdk::createView(AdFormat::Banner, BannerAdUnitId, AdViewPosition::TopCenter);
    AdSdk::setBannerBackgroundColor(BannerAdUnitId, Color{0, 0, 0, 1});
}

void AdController::showbanner() {
    AdSdk::showView(AdFormat::Banner, BannerAdUnitId);
}
void AdController::hidebanner() {
    AdSdk::hideView(AdFormat::Banner, BannerAdUnitId);
}

void AdController::onBannerLoaded(const AdReportData&) {
    Log::info("Banner ad loaded");
}
// Logs only: there is no counter and no retry for banners here, unlike the full-screen formats.
void AdController::onBannerLoadFailed(const AdReportData& r) {
    Log::info("Banner ad failed to load with error code: " + errorText(r.error));
}
void AdController::onBannerClicked(const AdReportData&) {
    Log::info("Banner ad clicked");
}
void AdController::onBannerRevenuePaid(const AdReportData&) {
    Log::info("Banner ad revenue paid");
}

// Medium rectangle

void AdController::InitializeMRecAds() {
    if (!m_mrecRegistered) {
        m_mrecRegistered = true;
        on(AdFormat::MRec, AdReport::Loaded, &AdController::onMRecLoaded);
        on(AdFormat::MRec, AdReport::LoadFailed, &AdController::onMRecLoadFailed);
        on(AdFormat::MRec, AdReport::Clicked, &AdController::onMRecClicked);
        on(AdFormat::MRec, AdReport::RevenuePaid, &AdController::onMRecRevenuePaid);
    }
    // Placed at the bottom centre while the banner sits at the top centre, so the two views use
    // opposite edges of the screen.
    AdSdk::createView(AdFormat::MRec, MrecAdUnitId, AdViewPosition::BottomCenter);
}

void AdController::showmrec() {
    AdSdk::showView(AdFormat::MRec, MrecAdUnitId);
}
void AdController::hidemrec() {
    AdSdk::hideView(AdFormat::MRec, MrecAdUnitId);
}

void AdController::onMRecLoaded(const AdReportData&) {
    Log::info("MRec ad loaded");
}
void AdController::onMRecLoadFailed(const AdReportData& r) {
    Log::info("MRec ad failed to load with error code: " + errorText(r.error));
}
void AdController::onMRecClicked(const AdReportData&) {
    Log::info("MRec ad clicked");
}
void AdController::onMRecRevenuePaid(const AdReportData&) {
    Log::info("MRec ad revenue paid");
}

// The names are looked up as text, so they must stay in step with their users. The three private
// load methods are listed because retryLoad() reaches them by name. The fields listed here can be
// set from outside the class, which is one way `_adUnitId` gets its value before the first load.
void AdController::reflect(TypeBuilder<AdController>& t) {
    t.field("_adUnitId", &AdController::_adUnitId)
        .field("interstitialRetryAttempt", &AdController::interstitialRetryAttempt)
        .field("rewardedRetryAttempt", &AdController::rewardedRetryAttempt)
        .field("rewardedInterstitialRetryAttempt", &AdController::rewardedInterstitialRetryAttempt)
        .method("ShowAdIfReady", &AdController::ShowAdIfReady)
        // The SDK's hidden report carries an ad-information record too; a call
        // by name gives the unit only, which the handler ignores anyway.
        .function(
            "OnAppOpenDismissedEvent",
            [](AdController& c, const Arg& a) { c.OnAppOpenDismissedEvent(a.s, AdInfo{}); },
            ArgKind::String)
        .method("setMidInterAdUnitId", &AdController::setMidInterAdUnitId)
        .method("ShowInterstitial", &AdController::ShowInterstitial)
        .method("InitializeRewardedInterstitialAds",
                &AdController::InitializeRewardedInterstitialAds)
        .method("ShowRewardedInterstitialAd", &AdController::ShowRewardedInterstitialAd)
        .method("InitializeBannerAds", &AdController::InitializeBannerAds)
        .method("showbanner", &AdController::showbanner)
        .method("hidebanner", &AdController::hidebanner)
        .method("showmrec", &AdController::showmrec)
        .method("hidemrec", &AdController::hidemrec)
        .method("showinters", &AdController::showinters)
        .method("showrewared", &AdController::showrewared)
        .method("LoadInterstitial", &AdController::LoadInterstitial)
        .method("LoadRewardedAd", &AdController::LoadRewardedAd)
        .method("LoadRewardedInterstitialAd", &AdController::LoadRewardedInterstitialAd);
}

} // namespace tether
