#pragma once
#include <string>

#include "platform/core/Math.h"

namespace tether {

class GameObject;

enum class PointerEventKind { Down, Drag, Up };

/// The UI event system: presses and pointer events reach widgets through it,
/// so that canvas groups that do not block rays or are not interactable stop
/// them. Requests made between frames are delivered in the next input phase.
class EventSystem {
  public:
    /// Presses the button on `target` in the next frame. False (with a reason)
    /// when the target has no button at all.
    static bool click(GameObject& target, std::string& why);
    /// Sends a pointer event at a screen position to `target` in the next frame.
    static bool pointer(GameObject& target, PointerEventKind kind, Vec2 screenPosition,
                        std::string& why);
};

} // namespace tether
