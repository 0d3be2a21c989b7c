/*
 * Opens and closes a panel with short scale tweens. A completed opening schedules `InvokeClick`,
 * which sets the flag that `update()` needs before a press may close the panel.
 */
#include "ui/Panel.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace tether {

void Panel::Fade_Out() {
    Ref<Panel> self(this);
    Tweens::scale(transform(), Vec3(1), 0.1f)
        .onStart([self] {
            if (self) self->gameObject().setActive(true);
        })
        .onComplete([self] {
            // Skipped while a delayed call is pending, so repeated openings do not stack up calls.
            if (self && !self->isInvoking()) self->invoke("InvokeClick", 2);
        });
}

void Panel::Fade_In() {
    Ref<Panel> self(this);
    Tweens::scale(transform(), Vec3(0), 0.1f).onComplete([self] {
        // Deactivated only once the tween completes, so the shrinking stays visible.
        if (self) self->gameObject().setActive(false);
    });
}

void Panel::update() {
    if (!noClicking && closeArmed && Input::getMouseButtonDown(0)) Fade_In();
}

void Panel::reflect(TypeBuilder<Panel>& t) {
    t.field("noClicking", &Panel::noClicking)
        .field("closeArmed", &Panel::closeArmed)
        .method("Fade_Out", &Panel::Fade_Out)
        .method("Fade_In", &Panel::Fade_In)
        .method("InvokeClick", &Panel::InvokeClick);
}

} // namespace tether
