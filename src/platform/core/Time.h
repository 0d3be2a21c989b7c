#pragma once
#include <cstdint>

namespace tether {

/// The game clock. Internally double precision, so that sums of frame deltas
/// do not drift; game code reads single-precision seconds.
class Time {
  public:
    /// Tolerance for "has the clock reached t": absorbs floating-point noise so
    /// that 0.1 s at 0.02 s frames is exactly five frames.
    static constexpr double kEpsilon = 1e-6;
    static constexpr double kFixedDelta = 0.02;

    /// Scaled game time at the start of the current frame, in seconds.
    static float time();
    /// Scaled duration of the current frame (the fixed step inside it).
    static float deltaTime();
    static float fixedDeltaTime() { return static_cast<float>(kFixedDelta); }
    static float unscaledDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    /// Frames started since the engine began, counting from 1.
    static int64_t frameCount();
    static double timeExact();
};

} // namespace tether
