#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/reflect/SceneEvent.h"
#include "platform/ui/PointerHandler.h"

namespace tether {

template <class T>
class TypeBuilder;

/// A pressable widget. A press fires `onClick` (designer-wired calls, then
/// run-time listeners) when the button is enabled on an active object, is
/// interactable, and every canvas group on it and above it is interactable
/// and blocks rays. A pointer that goes down and comes up over the button
/// presses it too.
class Button : public Component, public PointerHandler {
  public:
    bool interactable = true;
    SceneEvent onClick;
    /// Multiplies the colour of the graphics on the button while a pointer
    /// holds it down.
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};

    /// A pointer went down on the button and has not come up yet.
    bool isPressed() const { return m_pointerDown; }

    /// Whether a press would reach the button now.
    bool acceptsPress() const;
    /// Presses the button; false when the press does not reach it.
    bool press();

    void onPointerDown(Vec2 screenPosition) override;
    void onPointerUp(Vec2 screenPosition) override;

    static void reflect(TypeBuilder<Button>& t);

  private:
    bool m_pointerDown = false;
};

} // namespace tether
