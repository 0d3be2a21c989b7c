#pragma once

namespace tether {

/// Easing curves. Every tween runs linear unless told otherwise.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
};

/// Eased progress for progress `t` in [0, 1]; 0 and 1 map to themselves.
float applyEase(Ease ease, float t);

} // namespace tether
