#include <cstdio>

#include "app/Commands.h"

namespace tether::app {
int printTypes(const TypesOptions&) {
    std::fprintf(stderr, "tether types: not available yet\n");
    return 2;
}
} // namespace tether::app
