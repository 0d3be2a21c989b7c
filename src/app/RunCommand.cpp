#include <cstdio>

#include "app/Commands.h"

namespace tether::app {
int runScenario(const RunOptions&) {
    std::fprintf(stderr, "tether run: not available yet\n");
    return 2;
}
} // namespace tether::app
