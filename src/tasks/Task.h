#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "tasks/ITask.h"

namespace tether {

template <class T>
class TypeBuilder;
class TaskManager;

/// Base of every task kind. Its manager numbers it and reads `isDone`; the
/// kinds implement the contract.
class Task : public Component, public ITask {
  public:
    /// Place in the manager's list, from 0; assigned by the manager.
    int taskID = 0;
    std::string TaskName;
    /// The one flag the manager reads; designers may set it in the scene.
    bool isDone = false;
    /// The manager that numbered the task; assigned by the manager.
    Ref<TaskManager> taskManager;

    bool getIsTaskComplete() const override { return isTaskComplete; }
    void setIsTaskComplete(bool value) override { isTaskComplete = value; }

    static void reflect(TypeBuilder<Task>& t);

  protected:
    /// Sets both flags, as every completion and reset of a kind does.
    void markDone(bool done) {
        isDone = done;
        isTaskComplete = done;
    }
    /// The order rule of the task's manager; a task no manager has claimed
    /// has no predecessor to wait for.
    bool previousComplete() const;

    bool isTaskComplete = false;
};

} // namespace tether
