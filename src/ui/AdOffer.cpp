/*
 * Forwards ad requests to the shared `AdController`, dropping them when `Instance()` returns null.
 */
#include "ui/AdOffer.h"

#include "ads/AdController.h"

namespace tether::adoffer {

void showAdIfReady() {
    if (AdController* ads = AdController::Instance()) ads->ShowAdIfReady();
}

void showRewarded() {
    if (AdController* ads = AdController::Instance()) ads->showrewared();
}

} // namespace tether::adoffer
