/*
 * Hooks one listener onto the Button of its own object and plays a scale tween for each accepted
 * click. start() picks the pulse or the toggle path once, so changing useToggle afterwards does
 * not switch the listener. Both paths raise isBusy before the tween and lower it in the completion
 * callback, which then fires the scene event if it is set.
 */
#include "ui/btnClicker.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"

namespace tether {

void btnClicker::start() {
    auto* button = getComponent<Button>();
    if (!button) return;
    Ref<btnClicker> self(this);
    if (useToggle)
        button->onClick.addListener([self] {
            if (self) self->ToggleClick();
        });
    else
        button->onClick.addListener([self] {
            if (self) self->PlainClick();
        });
}

void btnClicker::PlainClick() {
    if (isBusy) return;
    isBusy = true;
    Ref<btnClicker> self(this);
    Tweens::scale(transform(), Vec3(1.2f), 0.1f).pingPong(1).onComplete([self] {
        if (!self) return;
        self->isBusy = false; // cleared first: a handler may click again
        if (self->onClick) self->onClick.invoke();
    });
}

void btnClicker::ToggleClick() {
    if (isBusy) return;
    // The state flips before the tween runs, so toggled() already gives the new value while busy()
    // is still true.
    toggledOn = !toggledOn;
    isBusy = true;
    Ref<btnClicker> self(this);
    // Absolute targets: 1.2 times unit scale and back to unit scale.
    const bool on = toggledOn;
    // The direction is copied into the callback, so the event fired matches the tween that ends.
    Tweens::scale(transform(), Vec3(on ? 1.2f : 1.f), 0.1f).onComplete([self, on] {
        if (!self) return;
        self->isBusy = false;
        SceneEvent& event = on ? self->OnActive : self->OnDeactive;
        if (event) event.invoke();
    });
}

void btnClicker::reflect(TypeBuilder<btnClicker>& t) {
    t.event("onClick", &btnClicker::onClick)
        .field("useToggle", &btnClicker::useToggle)
        .event("OnActive", &btnClicker::OnActive)
        .event("OnDeactive", &btnClicker::OnDeactive)
        .field("isBusy", &btnClicker::isBusy)
        .field("toggledOn", &btnClicker::toggledOn);
}

} // namespace tether
