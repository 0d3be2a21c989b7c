#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/input/Input.h"

namespace tether {

/// What the window handed the engine's input before one frame, in the order
/// fed: what a recording writes down as that frame's steps.
struct FrameInput {
    std::vector<std::string> keysDown, keysUp;
    std::vector<std::pair<int, bool>> buttons; // mouse button, down
    Vec2 axes{0};
    bool hasTouches = false;
    std::vector<Touch> touches;

    bool empty() const {
        return keysDown.empty() && keysUp.empty() && buttons.empty() && axes == Vec2(0) &&
               !hasTouches;
    }
    void clear() {
        keysDown.clear();
        keysUp.clear();
        buttons.clear();
        axes = Vec2(0);
        hasTouches = false;
        touches.clear();
    }
};

} // namespace tether
