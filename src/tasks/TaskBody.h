#pragma once
#include "platform/core/Object.h"
#include "tasks/Task.h"

namespace tether {

class GameManager;

/// A body task: the player walks into it, in its list's order, and the left
/// hand's cable is routed through the task's child "Point".
class TaskBody : public Task {
  public:
    /// The position in the left hand's line that the anchor point takes.
    int pointIndex = 0;

    void start() override;
    void onTriggerEnter(Collider& other) override;

    /// Order check, cable routing, completion; each outcome is logged.
    void Do_Task() override;
    void Done_Task() override { markDone(true); }
    void Reset_Task() { markDone(false); }

    static void reflect(TypeBuilder<TaskBody>& t);

  private:
    void routeLeftCable();

    Ref<GameManager> gameManager;
};

} // namespace tether
