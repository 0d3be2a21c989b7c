#pragma once
#include <string_view>

#include "platform/core/Math.h"

namespace tether {

/// Where the game's on-screen controls are, so that a desk's keys and mouse
/// can press them the way a finger would (a touch on the stick, a look drag,
/// a tap on a button). Screen positions are pixels from the bottom-left.
class VirtualControls {
  public:
    virtual ~VirtualControls() = default;
    /// The point on the walking stick that reads as `deflection` (each axis
    /// in [-1, 1]); false when there is no stick to press.
    virtual bool stickPoint(Vec2 deflection, Vec2& point) = 0;
    /// The centre of the named button ("Jump", "Crouch"), when a touch there
    /// reaches it; false otherwise.
    virtual bool buttonPoint(std::string_view name, Vec2& point) = 0;
    /// A spot on the right half of the screen that no control takes, where a
    /// look drag can start; false when there is none.
    virtual bool lookSpot(Vec2& point) = 0;
};

} // namespace tether
