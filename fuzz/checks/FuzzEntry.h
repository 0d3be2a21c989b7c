#pragma once
// The body of every libFuzzer entry point: a fault is printed on one line,
// then the process aborts so that libFuzzer keeps the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "checks/FuzzChecks.h"

namespace tether::fuzz {

inline int fuzzOne(Target target, const uint8_t* data, size_t size) {
    const std::string fault = check(target, {reinterpret_cast<const char*>(data), size});
    if (!fault.empty()) {
        std::fprintf(stderr, "%s: %s\n", targetName(target), fault.c_str());
        std::abort();
    }
    return 0;
}

} // namespace tether::fuzz
