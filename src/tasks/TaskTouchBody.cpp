/*
 * Completes a task when a collider tagged "Player" enters its trigger, provided the task before it
 * is done.
 */
#include "tasks/TaskTouchBody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void TaskTouchBody::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    Log::info("Player Body is Hitted To Task");
    Do_Task();
}

void TaskTouchBody::Do_Task() {
    // Tested before `isDone`, so even a finished task logs the order message when its predecessor
    // is open.
    if (!previousComplete()) {
        Log::info("please done previous task first");
        return;
    }
    if (isDone) {
        Log::info("task already Complete");
        return;
    }
    markDone(true);
    Log::info("task Complete");
}

void TaskTouchBody::reflect(TypeBuilder<TaskTouchBody>& t) {
    t.method("ResetTask", &TaskTouchBody::ResetTask);
}

} // namespace tether
