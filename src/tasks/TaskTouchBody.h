#pragma once
#include "tasks/Task.h"

namespace tether {

/// A task the player completes by walking into its trigger volume, in the
/// order of its list.
class TaskTouchBody : public Task {
  public:
    void onTriggerEnter(Collider& other) override;

    /// Order check, then completion; each outcome is logged.
    void Do_Task() override;
    void Done_Task() override { markDone(true); }
    void ResetTask() { markDone(false); }

    static void reflect(TypeBuilder<TaskTouchBody>& t);
};

} // namespace tether
