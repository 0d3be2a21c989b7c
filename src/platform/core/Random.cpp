/*
 * Draws every number from one shared 64-bit Mersenne Twister, which starts from seed 1 until seed
 * is called. The order of calls therefore decides the results.
 */
#include "platform/core/Random.h"

#include <random>

namespace tether {

namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 e(1);
    return e;
}
} // namespace

void Random::seed(uint64_t seed) {
    engine().seed(seed);
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
    const uint64_t bits = engine()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float Random::range(float min, float max) {
    return static_cast<float>(min + (static_cast<double>(max) - min) * value());
}

int Random::range(int min, int max) {
    // An empty range returns without a draw, so the stream does not advance.
    if (max <= min) return min;
    // Subtracting in 64 bits keeps wide int ranges from overflowing. For range(3, 7) the span is 4
    // and r % 4 gives 3 to 6.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps the draw exactly uniform.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do
        r = engine()();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

} // namespace tether
