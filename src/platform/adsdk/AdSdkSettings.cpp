// Placeholder until the ad SDK simulator lands: settings are accepted and unused.
#include "platform/adsdk/AdSdkSettings.h"

namespace tether {
bool configureAdSimulator(std::string_view, std::string&) {
    return true;
}
} // namespace tether
