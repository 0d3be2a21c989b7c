/*
 * Looks an object up by interface, so callers need not know its concrete component class.
 */
#include "interaction/I_Interactable.h"

#include "platform/core/GameObject.h"

namespace tether {

I_Interactable* findInteractable(const GameObject& object) {
    return object.getComponent<I_Interactable>();
}

} // namespace tether
