/*
 * Opens a door by playing its clip and marks it open through a callback partway along.
 * playDoorClip() does the playing and tells the caller whether a new run started, while Door adds
 * the message box and the button that leads to DoAnimation(). Among these methods only that
 * callback sets isActionComplete, and from then on ShowMessage() and ButtonClick() do nothing.
 */
#include "interaction/Door.h"

#include "interaction/InteractableUI.h"
#include "interaction/UIManager.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/ClipTransition.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/btnClicker.h"

namespace tether {

bool playDoorClip(AnimationPlayer& animator, ClipTransition* clip, bool crossFade,
                  std::function<void()> onOpened) {
    if (!clip) {
        Log::error("Door " + animator.gameObject().path() + " has no clip to play");
        return false;
    }
    // Checked before play(), so a repeated request neither restarts the clip nor sets the callback
    // again.
    if (animator.isPlaying(*clip)) return false;
    // Three quarters into the clip the door is open far enough to pass.
    AnimState& state = crossFade ? animator.play(*clip) : animator.play(*clip, 0.0f);
    // The position is a fraction of the length: a 2 s clip at normal speed runs onOpened after 1.5
    // s.
    state.setCallback(0.75f, std::move(onOpened));
    return true;
}

void Door::ShowMessage(UIManager* manager) {
    if (isActionComplete) return;
    InteractableUI* box = messageBoxOf(manager);
    if (!box) return;
    box->ShowMsg();
    box->SetUIDetails(msg);
}

void Door::HideMessage(UIManager* manager) {
    if (InteractableUI* box = messageBoxOf(manager)) box->HideMsg();
}

void Door::ButtonClick(UIManager* manage) {
    if (isActionComplete) return;
    btnClicker* button = messageButtonOf(manage);
    if (!button) return;
    // The listener can stay on the shared button after the door is gone, so it holds a Ref and
    // tests it.
    Ref<Door> self(this);
    button->onClick.addListener([self] {
        if (self) self->DoAnimation();
    });
}

void Door::DoAnimation() {
    Ref<Door> self(this);
    playDoorClip(*animator, doorAnimation, true, [self] {
        if (self) self->isActionComplete = true;
    });
}

void Door::reflect(TypeBuilder<Door>& t) {
    t.field("isActionComplete", &Door::isActionComplete)
        .field("msg", &Door::msg)
        .field("animator", &Door::animator)
        .field("doorAnimation", &Door::doorAnimation)
        .method("ShowMessage", &Door::ShowMessage)
        .method("HideMessage", &Door::HideMessage)
        .method("ButtonClick", &Door::ButtonClick)
        .method("DoAnimation", &Door::DoAnimation);
}

} // namespace tether
