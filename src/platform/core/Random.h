#pragma once
#include <cstdint>

namespace tether {

/// The game's seeded uniform random source. One stream per run, so a run with
/// the same seed and inputs draws the same numbers.
class Random {
  public:
    static void seed(uint64_t seed);
    /// Uniform float in [min, max], both ends included.
    static float range(float min, float max);
    /// Uniform integer in [min, max): the end is excluded; min when max <= min.
    static int range(int min, int max);
    /// Uniform float in [0, 1].
    static float value();
};

} // namespace tether
