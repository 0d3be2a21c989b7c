/*
 * Decides whether a button takes a press and turns a pointer's down and up into one. A release
 * over the button and a direct press() call meet in press(), which asks acceptsPress() at that
 * moment, so a button made non-interactable between down and up does not fire.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace tether {

bool Button::acceptsPress() const {
    return isActiveAndEnabled() && interactable && !gameObject().destroyQueued() &&
           CanvasGroup::allowsInteraction(gameObject()) &&
           CanvasGroup::allowsRaycasts(gameObject());
}

bool Button::press() {
    if (!acceptsPress()) return false;
    if (onClick) onClick.invoke();
    return true;
}

void Button::onPointerDown(Vec2) {
    m_pointerDown = true;
}

void Button::onPointerUp(Vec2 screenPosition) {
    // Cleared before the press, so onClick listeners already see isPressed() as false.
    const bool wasDown = m_pointerDown;
    m_pointerDown = false;
    if (wasDown && RectTransform::screenRectOf(gameObject()).contains(screenPosition)) press();
}

void Button::reflect(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .event("onClick", &Button::onClick)
        .field("pressedColor", &Button::pressedColor)
        .property("isPressed", &Button::isPressed)
        .property("acceptsPress", &Button::acceptsPress);
}

} // namespace tether
