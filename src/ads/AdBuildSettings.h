#pragma once
// The publisher's ad account, fixed when the game is built (CMake cache
// variables TETHER_SDK_KEY and TETHER_*_AD_UNIT_ID, or TETHER_SETTINGS_FILE).
// The key is a secret of the account: hand it to the SDK, never log it.
#include <string_view>

namespace tether::AdBuildSettings {
extern const std::string_view SdkKey;
extern const std::string_view AppOpenAdUnitId;
extern const std::string_view InterstitialAdUnitId;
extern const std::string_view RewardedAdUnitId;
extern const std::string_view RewardedInterstitialAdUnitId;
extern const std::string_view BannerAdUnitId;
extern const std::string_view MrecAdUnitId;
} // namespace tether::AdBuildSettings
