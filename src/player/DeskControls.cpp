/*
 * Finds the screen points at which a desk's input can press the on-screen controls. Each query
 * tells by its result whether the point may be used. The stick comes from a cached handle, while
 * buttons and look spots are tested against what the event system would hit now.
 */
#include "player/DeskControls.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "player/FirstPersonController.h"
#include "player/Joystick.h"

namespace tether {

Joystick* DeskControls::stick() {
    Joystick* j = m_stick.get();
    if (j && j->enabled() && j->gameObject().activeInHierarchy()) return j;
    j = nullptr;
    // The walker's own stick comes first, so that the one pressed is the one that moves the
    // player.
    if (auto* walker = m_engine.findObjectOfType<FirstPersonController>()) j = walker->joy.get();
    if (!j || !j->gameObject().activeInHierarchy()) j = m_engine.findObjectOfType<Joystick>();
    m_stick = j;
    return j;
}

bool DeskControls::stickPoint(Vec2 deflection, Vec2& point) {
    Joystick* j = stick();
    RectTransform* bg = j ? j->background.get() : nullptr;
    if (!bg) return false;
    const Canvas* canvas = Canvas::of(j->gameObject());
    const float scale = canvas ? canvas->scaleFactor : 1;
    // Inverse of Joystick::onDrag: with a size of 200 and a scale of 2, deflection (1, 0) lands
    // 200 pixels right of the pivot.
    point = bg->screenPoint() + deflection * bg->sizeDelta * 0.5f * scale;
    return true;
}

bool DeskControls::buttonPoint(std::string_view name, Vec2& point) {
    GameObject* o = m_engine.find(name);
    if (!o || !o->getComponent<Button>()) return false;
    point = RectTransform::screenRectOf(*o).center();
    // A button covered by another handler is refused; a handler on the button or below it counts.
    // The point is already written even when this fails.
    GameObject* hit = EventSystem::handlerObjectAt(point);
    return hit && (hit == o || hit->transform().isChildOf(o->transform()));
}

bool DeskControls::lookSpot(Vec2& point) {
    const float w = static_cast<float>(Input::screenWidth());
    const float h = static_cast<float>(Input::screenHeight());
    for (float fx : {0.75f, 0.65f, 0.85f})
        for (float fy : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
            const Vec2 p(fx * w, fy * h);
            // The first spot without a pointer handler wins, starting at (750, 300) on a 1000 by
            // 600 screen.
            if (!EventSystem::handlerObjectAt(p)) {
                point = p;
                return true;
            }
        }
    return false;
}

} // namespace tether
