/*
 * Puts a pick-up where the focus ray can hit it and hides it when it is acted on; adding its item
 * to the inventory is InteractableManager's part.
 */
#include "interaction/InteractableObject.h"

#include "interaction/Applicables.h"
#include "interaction/UIManager.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void InteractableObject::start() {
    // Called directly because the class does not derive from Applicables, whose start() would do
    // it.
    putOnInteractableLayer(gameObject());
}

void InteractableObject::DoAnimation() {
    gameObject().setActive(false);
}

void InteractableObject::reflect(TypeBuilder<InteractableObject>& t) {
    t.field("Details", &InteractableObject::Details)
        .field("isActionComplete", &InteractableObject::isActionComplete)
        .property("isGetable", &InteractableObject::isGetable)
        .property("typeName", &InteractableObject::typeName)
        .method("GetItem", &InteractableObject::GetItem)
        .method("DoAnimation", &InteractableObject::DoAnimation)
        .method("ShowMessage", &InteractableObject::ShowMessage)
        .method("HideMessage", &InteractableObject::HideMessage)
        .method("ButtonClick", &InteractableObject::ButtonClick);
}

} // namespace tether
