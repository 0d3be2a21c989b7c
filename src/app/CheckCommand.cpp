#include <cstdio>

#include "app/Commands.h"

namespace tether::app {
int checkScenes(const std::vector<std::string>&) {
    std::fprintf(stderr, "tether check: not available yet\n");
    return 2;
}
} // namespace tether::app
