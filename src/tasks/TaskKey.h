#pragma once
#include "tasks/Task.h"

namespace tether {

/// A task with no contact of its own: a hand tip's grab or a scene event
/// (a key's completion list) completes it, in any order.
class TaskKey : public Task {
  public:
    void Do_Task() override { markDone(true); }
    void Done_Task() override { markDone(true); }

    static void reflect(TypeBuilder<TaskKey>&) {}
};

} // namespace tether
