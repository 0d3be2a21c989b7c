#include "platform/scene/ContentRoot.h"

#include <cstdlib>

namespace tether {

std::string contentRoot() {
    if (const char* env = std::getenv("TETHER_CONTENT"); env && *env) return env;
    return TETHER_SOURCE_DIR "/content";
}

bool isContentPath(std::string_view file) {
    if (file.empty() || file.size() > 400 || file.front() == '/') return false;
    size_t partStart = 0;
    for (size_t i = 0; i <= file.size(); ++i) {
        if (i < file.size() && file[i] != '/') {
            const char c = file[i];
            // Backslashes and drive letters would be paths of their own on
            // another system; control characters name nothing a designer made.
            if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
            continue;
        }
        const std::string_view part = file.substr(partStart, i - partStart);
        if (part.empty() || part == "." || part == "..") return false;
        partStart = i + 1;
    }
    return true;
}

std::string contentFile(std::string_view file) {
    return contentRoot() + "/" + std::string(file);
}

} // namespace tether
