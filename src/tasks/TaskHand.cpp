/*
 * Marks the task done when an object carrying a HandGrapper enters the trigger and its
 * stickedHandle names either hand. The trigger path sets the flags directly, without consulting
 * previousComplete.
 */
#include "tasks/TaskHand.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/HandGrapper.h"

namespace tether {

void TaskHand::start() {
    TaskName = "Hand";
}

void TaskHand::onTriggerEnter(Collider& other) {
    const HandGrapper* tip = other.gameObject().getComponent<HandGrapper>();
    if (!tip) return;
    // The match is exact and case-sensitive; other values leave both flags as they were.
    if (tip->stickedHandle == "LeftHandle") {
        Log::info("Left Hand is Hitted To Task");
        markDone(true);
    }
    if (tip->stickedHandle == "RightHandle") {
        Log::info("Right Hand is Hitted To Task");
        markDone(true);
    }
}

void TaskHand::reflect(TypeBuilder<TaskHand>& t) {
    t.method("ResetTask", &TaskHand::ResetTask);
}

} // namespace tether
