#include <cstdio>

#include "app/Commands.h"

namespace tether::app {
int playGame(const PlayOptions&) {
    std::fprintf(stderr, "tether play: not available yet\n");
    return 2;
}
} // namespace tether::app
