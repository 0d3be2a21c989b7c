/*
 * Answers whether a task may proceed by passing its own number to its manager, and registers the
 * members common to the task kinds.
 */
#include "tasks/Task.h"

#include "platform/reflect/TypeRegistry.h"
#include "tasks/TaskManager.h"

namespace tether {

bool Task::previousComplete() const {
    TaskManager* manager = taskManager.get();
    // Without a manager the first test already yields true, so the null pointer is not followed.
    return !manager || manager->CheckPreviousisComplete(taskID);
}

void Task::reflect(TypeBuilder<Task>& t) {
    t.field("taskID", &Task::taskID)
        .field("TaskName", &Task::TaskName)
        .field("isDone", &Task::isDone)
        .field("taskManager", &Task::taskManager)
        .property("isTaskComplete", &Task::getIsTaskComplete, &Task::setIsTaskComplete)
        .method("Do_Task", &Task::Do_Task)
        .method("Done_Task", &Task::Done_Task);
}

} // namespace tether
