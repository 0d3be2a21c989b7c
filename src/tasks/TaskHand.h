#pragma once
#include "tasks/Task.h"

namespace tether {

/// A task struck by either launched hand: it completes, in any order and as
/// often as a hand tip enters it.
class TaskHand : public Task {
  public:
    void start() override;
    void onTriggerEnter(Collider& other) override;

    void Do_Task() override { markDone(true); }
    void Done_Task() override { markDone(true); }
    void ResetTask() { markDone(false); }

    static void reflect(TypeBuilder<TaskHand>& t);
};

} // namespace tether
