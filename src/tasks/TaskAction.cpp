/*
 * Funnels trigger and collision contacts into one routine that decides when the event list fires.
 * Without a delay the other object's tag must match; with one the tag is not consulted and a later
 * call is scheduled by name.
 */
#include "tasks/TaskAction.h"

#include "platform/core/Contact.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void TaskAction::onTriggerEnter(Collider& other) {
    contact(other.gameObject());
}

void TaskAction::onCollisionEnter(const Collision& collision) {
    // The other body's object; a collider without a body is its own.
    const GameObject* other =
        collision.rigidbody ? &collision.rigidbody->gameObject() : collision.gameObject;
    // A collision that gives neither a body nor an object is dropped.
    if (other) contact(*other);
}

void TaskAction::contact(const GameObject& other) {
    // Contacts do not restart the delay: with a duration of 2, contacts at 0 and 1 seconds fire at
    // 2 and 3.
    if (Usedelay) {
        // Every contact schedules its own call.
        invoke("CallOnComplete", duration);
        return;
    }
    if (other.compareTag(tagDetection)) CallOnComplete();
}

void TaskAction::CallOnComplete() {
    if (OnComplete) OnComplete.invoke();
}

void TaskAction::reflect(TypeBuilder<TaskAction>& t) {
    t.field("tagDetection", &TaskAction::tagDetection)
        .field("Usedelay", &TaskAction::Usedelay)
        .field("duration", &TaskAction::duration)
        .event("OnComplete", &TaskAction::OnComplete)
        .method("CallOnComplete", &TaskAction::CallOnComplete);
}

} // namespace tether
