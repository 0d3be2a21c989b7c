/*
 * Gives interactables a checked path from a manager to its message box and on to that box's
 * button. A broken link is logged and comes back as null, so callers test the result and add no
 * log of their own.
 */
#include "interaction/UIManager.h"

#include "interaction/InteractableUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "ui/btnClicker.h"

namespace tether {

InteractableUI* messageBoxOf(UIManager* manager) {
    if (!manager) {
        Log::error("No UIManager for the message box");
        return nullptr;
    }
    InteractableUI* box = manager->messageBox.get();
    if (!box) Log::error("UIManager " + manager->gameObject().path() + " has no messageBox");
    return box;
}

btnClicker* messageButtonOf(UIManager* manager) {
    InteractableUI* box = messageBoxOf(manager);
    // messageBoxOf() has already logged the reason, so a missing box gives one error, not two.
    if (!box) return nullptr;
    btnClicker* button = box->btn.get();
    if (!button) Log::error("Message box " + box->gameObject().path() + " has no btn");
    return button;
}

void UIManager::reflect(TypeBuilder<UIManager>& t) {
    t.field("messageBox", &UIManager::messageBox).field("btnGet", &UIManager::btnGet);
}

} // namespace tether
