// libFuzzer target (README.md, "Fuzzing"); the check is in checks/FuzzChecks.h.
#include "checks/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return tether::fuzz::fuzzOne(tether::fuzz::Target::AssetFile, data, size);
}
