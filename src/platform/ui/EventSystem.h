#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/System.h"

namespace tether {

class Canvas;
class Component;
class Engine;
class GameObject;

enum class PointerEventKind { Down, Drag, Up };

/// The UI event system: presses and pointer events reach widgets through it,
/// so that canvas groups that do not block rays or are not interactable stop
/// them. Requests made between frames are delivered in the next input phase.
///
/// Pointer rays: the widget hit at a screen position is the topmost one
/// whose rect holds the position and which catches rays (an enabled graphic
/// with `raycastTarget`, a button or a pointer handler), under an active
/// canvas, with every canvas group above it blocking rays. Topmost means the
/// higher canvas sorting order, then later in hierarchy order. A pointer's
/// down goes to the first pointer handler on the hit widget or above it, if
/// the canvas groups there are interactable; its drags and its up go to that
/// same handler. The engine's own touches and mouse button 0 are pointers
/// too, so a touch on the stick works in the window as in a run.
class EventSystem : public System {
  public:
    explicit EventSystem(Engine& engine);

    /// Presses the button on `target` in the next frame. False (with a reason)
    /// when the target has no button at all.
    static bool click(GameObject& target, std::string& why);
    /// Sends a pointer event at a screen position in the next frame; it
    /// reaches `target` only when the target is the handler under the
    /// pointer. False (with a reason) when `target` handles no pointer events.
    static bool pointer(GameObject& target, PointerEventKind kind, Vec2 screenPosition,
                        std::string& why);

    /// The widget a pointer ray at `screenPosition` hits now, or null.
    static GameObject* raycast(Vec2 screenPosition);
    /// The object whose pointer handler a press at `screenPosition` would
    /// reach now (the first one on the widget hit or above it), or null.
    static GameObject* handlerObjectAt(Vec2 screenPosition);

    void input() override;

    // Used by canvases as they are enabled and disabled.
    static void addCanvas(Canvas& canvas);
    static void removeCanvas(Canvas& canvas);

  private:
    struct Request {
        bool click = false;
        Ref<GameObject> target;
        PointerEventKind kind = PointerEventKind::Down;
        Vec2 position{0};
    };
    struct Press {
        int pointer;
        Ref<Component> handler;
    };
    void deliver(int pointer, PointerEventKind kind, Vec2 position, GameObject* expected);
    void inputPointers();
    Press* pressOf(int pointer);

    std::vector<Request> m_requests, m_delivering;
    std::vector<Press> m_presses;
    std::vector<Canvas*> m_canvases; // enabled, in the order they were enabled
    Vec2 m_mouseAt{0};
};

} // namespace tether
