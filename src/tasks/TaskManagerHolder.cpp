/*
 * Restarts a task list whenever a collider tagged "Player" enters the trigger.
 */
#include "tasks/TaskManagerHolder.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"
#include "tasks/TaskManager.h"

namespace tether {

void TaskManagerHolder::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // The manager is passed as its own new owner, so the restarted tasks stay claimed by it.
    manager->ReassigneTaskSequences(manager.get());
}

void TaskManagerHolder::reflect(TypeBuilder<TaskManagerHolder>& t) {
    t.field("manager", &TaskManagerHolder::manager);
}

} // namespace tether
