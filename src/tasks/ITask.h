#pragma once

namespace tether {

/// The task contract. Operations in slot order: the completion flag read and
/// write, the attempt under the task's own rule, the unconditional completion.
class ITask {
  public:
    virtual ~ITask() = default;

    /// The task kind's own `isTaskComplete` flag.
    virtual bool getIsTaskComplete() const = 0;
    virtual void setIsTaskComplete(bool value) = 0;
    /// Attempts the task: order check and log messages, as the kind says.
    virtual void Do_Task() = 0;
    /// Marks the task complete at once, without any check.
    virtual void Done_Task() = 0;
};

} // namespace tether
