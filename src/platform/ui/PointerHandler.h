#pragma once
#include "platform/core/Math.h"

namespace tether {

/// Implemented by a component that takes pointer presses and drags (a touch
/// stick). The event system sends a pointer's down to the handler under it,
/// then that pointer's drags and its up to the same handler, wherever the
/// pointer goes meanwhile. Positions are screen pixels from the bottom left.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(Vec2 screenPosition) { (void)screenPosition; }
    virtual void onDrag(Vec2 screenPosition) { (void)screenPosition; }
    virtual void onPointerUp(Vec2 screenPosition) { (void)screenPosition; }
};

} // namespace tether
