/*
 * Applies one active state to the whole list, with a follow-up event only for switching off.
 * Enabling the component goes through DisableObjects, so the event fires then as well as on a
 * direct call such as GameManager's for chapter 6.
 */
#include "flow/EventObjectDisabler.h"

#include "platform/reflect/TypeRegistry.h"

namespace tether {

void EventObjectDisabler::EnableObjects() {
    for (size_t i = 0; i < objs.size(); ++i)
        objs[i]->setActive(true);
}

void EventObjectDisabler::DisableObjects() {
    for (size_t i = 0; i < objs.size(); ++i)
        objs[i]->setActive(false);
    if (OnDisables) OnDisables.invoke();
}

void EventObjectDisabler::onEnable() {
    DisableObjects();
}

void EventObjectDisabler::reflect(TypeBuilder<EventObjectDisabler>& t) {
    t.field("objs", &EventObjectDisabler::objs)
        .event("OnDisables", &EventObjectDisabler::OnDisables)
        .method("EnableObjects", &EventObjectDisabler::EnableObjects)
        .method("DisableObjects", &EventObjectDisabler::DisableObjects);
}

} // namespace tether
