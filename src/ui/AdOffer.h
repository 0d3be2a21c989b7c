#pragma once

namespace tether {

/// The guidance and panel components' calls on the ad service
/// (`AdController.Instance`). Each does nothing when there is no ad service,
/// so the fade or unlock that asked goes ahead without an ad.
namespace adoffer {
/// `AdController.Instance.ShowAdIfReady()`: the app-open ad, if one is ready.
void showAdIfReady();
/// `AdController.Instance.showrewared()`: the rewarded ad.
void showRewarded();
} // namespace adoffer

} // namespace tether
