#include "platform/scene/ContentRoot.h"

#include <cstdlib>

namespace tether {

std::string contentRoot() {
    if (const char* env = std::getenv("TETHER_CONTENT"); env && *env) return env;
    return TETHER_SOURCE_DIR "/content";
}

} // namespace tether
