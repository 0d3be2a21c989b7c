/*
 * Fades a canvas group in or out, either from a button click or by a direct call to a fade method.
 * A click passes through a step that takes `isBusy`, then the button's pulse, then the fade, whose
 * completion releases `isBusy`. Direct calls skip both the busy check and the pulse. The group's
 * opacity and its input flags are changed together, so a hidden panel does not take input.
 */
#include "ui/FadeInOut.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/AdOffer.h"

namespace tether {

// With `StartOnEnble` set, the hide leaves out its own `onStart` because it has fired here. The
// show does not test the flag and fires `onStart` again.
void FadeInOut::onEnable() {
    if (StartOnEnble && onStart) onStart.invoke();
}

void FadeInOut::start() {
    Ref<FadeInOut> self(this);
    if (FadeOut) {
        if (obj) {
            obj->alpha = 0;
            SetFlags(false);
        }
        // The listener tests `self` on each click, since the button may outlive this component.
        if (btn)
            btn->onClick.addListener([self] {
                if (self) self->ShowButtonStep();
            });
    }
    if (FadeIn && btn)
        btn->onClick.addListener([self] {
            if (self) self->HideButtonStep();
        });
}

// Uses `obj` without a test, so callers check it first.
void FadeInOut::SetFlags(bool on) {
    obj->blocksRaycasts = on;
    obj->interactable = on;
}

void FadeInOut::ShowButtonStep() {
    if (isBusy) return;
    // Taken before the pulse, so a second click during its 0.2 s is ignored too. At the default
    // `speed` the button stays busy for about 0.7 s.
    isBusy = true;
    Pulse(true);
}

void FadeInOut::HideButtonStep() {
    if (isBusy) return;
    isBusy = true;
    Pulse(false);
}

// The button's pulse: 1.2 times unit scale and back, 0.1 s each way.
void FadeInOut::Pulse(bool show) {
    if (!btn) return;
    Ref<FadeInOut> self(this);
    Tweens::scale(btn->transform(), Vec3(1.2f), 0.1f).pingPong(1).onComplete([self, show] {
        if (!self) return;
        if (show) return self->Fade_Out_Method();
        adoffer::showAdIfReady(); // the hide button offers the ad twice
        self->Fade_In_Method();
    });
}

void FadeInOut::Fade_Out_Method() {
    adoffer::showAdIfReady();
    Ref<FadeInOut> self(this);
    Tweens::value(*this, 0, 1, speed)
        .onStart([self] {
            if (self->obj) self->SetFlags(true);
            if (self->onStart) self->onStart.invoke();
        })
        .onUpdate([self](float v) {
            if (self->obj) self->obj->alpha = v;
        })
        .onComplete([self] {
            self->isBusy = false;
            if (self->onComplete) self->onComplete.invoke();
        });
}

void FadeInOut::Fade_In_Method() {
    adoffer::showAdIfReady();
    Ref<FadeInOut> self(this);
    Tweens::value(*this, 1, 0, speed)
        .onStart([self] {
            // The group keeps blocking input while it fades, so taps do not reach what lies behind
            // it until the hide is complete.
            if (self->obj) self->SetFlags(true);
            if (!self->StartOnEnble && self->onStart) self->onStart.invoke();
        })
        .onUpdate([self](float v) {
            if (self->obj) self->obj->alpha = v;
        })
        .onComplete([self] {
            // Cleared before the handlers run, so one that reads `busy()` gets false.
            self->isBusy = false;
            // Handlers still see the group interactable and blocking.
            if (self->onComplete) self->onComplete.invoke();
            if (!self->obj) return;
            self->obj->alpha = 0;
            self->SetFlags(false);
        });
}

void FadeInOut::reflect(TypeBuilder<FadeInOut>& t) {
    t.field("FadeIn", &FadeInOut::FadeIn)
        .field("FadeOut", &FadeInOut::FadeOut)
        .field("speed", &FadeInOut::speed)
        .field("btn", &FadeInOut::btn)
        .field("obj", &FadeInOut::obj)
        .event("onStart", &FadeInOut::onStart)
        .event("onComplete", &FadeInOut::onComplete)
        .field("StartOnEnble", &FadeInOut::StartOnEnble)
        .field("isBusy", &FadeInOut::isBusy)
        .method("Fade_Out_Method", &FadeInOut::Fade_Out_Method)
        .method("Fade_In_Method", &FadeInOut::Fade_In_Method);
}

} // namespace tether
