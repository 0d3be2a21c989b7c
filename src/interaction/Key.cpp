/*
 * Lets a key be taken through the message box button or by a direct call, both ending in
 * DoAnimation(), which marks it taken and fires its events. ButtonClick() hands the shared button
 * over to this key, and CheckEventIntialization() lets subscribers make sure that OnComplete
 * exists before they add themselves.
 */
#include "interaction/Key.h"

#include "interaction/InteractableUI.h"
#include "interaction/UIManager.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/btnClicker.h"

namespace tether {

void Key::CheckEventIntialization() {
    if (!OnComplete) OnComplete.create();
}

void Key::CallOnComplete() {
    if (OnComplete) OnComplete.invoke();
}

void Key::DoAnimation() {
    // Set before the events fire, so listeners already find the key taken.
    isActionComplete = true;
    if (OnComplete) OnComplete.invoke();
    if (OnCompleteNotSave) OnCompleteNotSave.invoke();
}

void Key::ShowMessage(UIManager* manager) {
    InteractableUI* box = messageBoxOf(manager);
    if (!box) return;
    box->ShowMsg();
    box->SetUIDetails(msg);
}

void Key::HideMessage(UIManager* manager) {
    if (InteractableUI* box = messageBoxOf(manager)) box->HideMsg();
}

void Key::ButtonClick(UIManager* manage) {
    btnClicker* button = messageButtonOf(manage);
    if (!button) return;
    // Comes before the taken check, so a key that is already taken still clears a callback left by
    // an earlier interactable.
    button->onClick.removeAllListeners();
    if (isActionComplete) return;
    // The callback may outlive both the key and the manager.
    Ref<Key> self(this);
    Ref<UIManager> ui(manage);
    button->onClick.addListener([self, ui] {
        if (!self) return;
        self->DoAnimation();
        // Tested again because a listener run by DoAnimation() may have destroyed the key.
        if (self) self->HideMessage(ui.get());
    });
}

void Key::reflect(TypeBuilder<Key>& t) {
    t.event("OnComplete", &Key::OnComplete)
        .event("OnCompleteNotSave", &Key::OnCompleteNotSave)
        .field("msg", &Key::msg)
        .field("isActionComplete", &Key::isActionComplete)
        .method("CheckEventIntialization", &Key::CheckEventIntialization)
        .method("CallOnComplete", &Key::CallOnComplete)
        .method("DoAnimation", &Key::DoAnimation)
        .method("ShowMessage", &Key::ShowMessage)
        .method("HideMessage", &Key::HideMessage)
        .method("ButtonClick", &Key::ButtonClick);
}

} // namespace tether
