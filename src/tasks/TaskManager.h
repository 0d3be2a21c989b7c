#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/reflect/SceneEvent.h"

namespace tether {

template <class T>
class TypeBuilder;
class Task;

/// Owns one ordered task list: numbers its tasks, answers the order rule and
/// polls the list every 0.5 s; when every task is done it fires its two
/// completion lists, once or (when `Repeatable`) again and again while all
/// stay done.
class TaskManager : public Component {
  public:
    SceneEvent OnAllComplete;
    SceneEvent OnAllCompleteNoSave;
    /// List position is the task number. An empty entry counts as a done task.
    std::vector<Ref<Task>> Tasks;
    bool Repeatable = false;

    /// Numbers the list, then starts watching it.
    void start() override;

    /// Numbers the tasks, enables them and claims them; `isDone` stays.
    void AssigneTaskSequences();
    /// Renumbers, enables and resets the tasks, hands them to `manager`, and
    /// starts one more watch on this manager.
    void ReassigneTaskSequences(TaskManager* manager);
    /// The order rule: true for the first task, else whether the task right
    /// before `taskID` is done (only that one is consulted).
    bool CheckPreviousisComplete(int taskID);
    /// Fires `OnAllComplete`, then `OnAllCompleteNoSave`.
    void CallOnAllComplete();

    /// Result of the last scan; stays true after a one-time completion.
    bool allComplete() const { return AllComplete; }

    static void reflect(TypeBuilder<TaskManager>& t);

  private:
    Routine CompletionWatch();
    void claim(bool reset, TaskManager* owner);

    bool AllComplete = false;
};

} // namespace tether
