/*
 * Numbers a list of tasks and polls it until none is left open. `start()` claims the tasks and
 * launches `CompletionWatch()`, which works from the `isDone` flag on each task. The order rule
 * uses a task's number as an index into `Tasks`, so numbering has to come first. When a scan finds
 * no open task the completion events fire; without `Repeatable` the watch then disables the tasks
 * and ends.
 */
#include "tasks/TaskManager.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "tasks/Task.h"

namespace tether {

void TaskManager::start() {
    AssigneTaskSequences();
    startRoutine(CompletionWatch());
}

// Empty entries are skipped but still use up a number, so a `taskID` matches its place in `Tasks`:
// with [A, empty, C], A gets 0 and C gets 2. A task listed twice ends up with the later position.
void TaskManager::claim(bool reset, TaskManager* owner) {
    for (size_t i = 0; i < Tasks.size(); ++i) {
        Task* task = Tasks[i].get();
        if (!task) continue;
        task->taskID = static_cast<int>(i);
        task->setEnabled(true);
        if (reset) task->isDone = false;
        task->taskManager = owner;
    }
}

void TaskManager::AssigneTaskSequences() {
    for (size_t i = 0; i < Tasks.size(); ++i)
        if (!Tasks[i])
            Log::warning("TaskManager " + gameObject().path() + ": Tasks[" + std::to_string(i) +
                         "] is empty and counts as done");
    claim(false, this);
}

void TaskManager::ReassigneTaskSequences(TaskManager* manager) {
    claim(true, manager);
    startRoutine(CompletionWatch());
}

bool TaskManager::CheckPreviousisComplete(int taskID) {
    // The first task (or a nonsense number below it) has no predecessor.
    if (taskID <= 0) return true;
    const int previous = taskID - 1;
    // A position past the list (a task numbered by another manager) has no
    // predecessor here.
    if (previous >= static_cast<int>(Tasks.size())) return true;
    Task* task = Tasks[previous].get();
    // With [A, empty, C], task 2 looks only at entry 1, which is empty, so C may complete while A
    // is still open.
    return !task || task->isDone;
}

void TaskManager::CallOnAllComplete() {
    if (OnAllComplete) OnAllComplete.invoke();
    if (OnAllCompleteNoSave) OnAllCompleteNoSave.invoke();
}

Routine TaskManager::CompletionWatch() {
    // Starts false so that an empty list, whose scan has no entries to visit, does not count as
    // complete.
    bool allDoneSoFar = false;
    while (!AllComplete) {
        // Scan in list order, stopping at the first task not done.
        for (const Ref<Task>& entry : Tasks) {
            Task* task = entry.get();
            if (!task || task->isDone) {
                allDoneSoFar = true;
                continue;
            }
            allDoneSoFar = false;
            break;
        }
        // Set before the events fire, so a handler that reads `allComplete()` gets true.
        AllComplete = allDoneSoFar;
        if (!AllComplete) {
            co_await waitSeconds(0.5);
            continue;
        }
        CallOnAllComplete();
        if (!Repeatable) continue; // finished: straight to the final step
        // Keeps the loop going: the final step is not reached this way while `Repeatable` stays
        // set.
        AllComplete = false;
        co_await waitSeconds(0.5);
    }
    // Final step: two passes, disable every task, then mark every one done.
    for (const Ref<Task>& entry : Tasks)
        if (Task* task = entry.get()) task->setEnabled(false);
    // This also marks a task again if a completion handler has reset it.
    for (const Ref<Task>& entry : Tasks)
        if (Task* task = entry.get()) task->isDone = true;
}

void TaskManager::reflect(TypeBuilder<TaskManager>& t) {
    t.event("OnAllComplete", &TaskManager::OnAllComplete)
        .event("OnAllCompleteNoSave", &TaskManager::OnAllCompleteNoSave)
        .field("Tasks", &TaskManager::Tasks)
        .field("Repeatable", &TaskManager::Repeatable)
        .property("AllComplete", &TaskManager::allComplete)
        .method("AssigneTaskSequences", &TaskManager::AssigneTaskSequences)
        .method("ReassigneTaskSequences", &TaskManager::ReassigneTaskSequences)
        .method("CheckPreviousisComplete", &TaskManager::CheckPreviousisComplete)
        .method("CallOnAllComplete", &TaskManager::CallOnAllComplete);
}

} // namespace tether
