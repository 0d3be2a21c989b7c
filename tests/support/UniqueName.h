#pragma once
// Names for temporary folders that no other test process uses at the same
// time. The process id alone is not enough: under WebAssembly every process
// has the same one, and ctest runs many at once.
#include <random>
#include <string>

#include <unistd.h>

namespace tether::testing {

inline const std::string& processTag() {
    static const std::string tag =
        std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
    return tag;
}

} // namespace tether::testing
