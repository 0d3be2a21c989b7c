/*
 * Drives a task list frame by frame and records each completion event with its frame number, so
 * both order and timing are checked exactly. At 0.02 s per frame the half-second poll is 25
 * frames: a watch that starts in frame 1 looks again in frames 26, 51 and so on. Each watch is an
 * engine routine, so routineCount tells how many are still running. Numbering and the first scan
 * happen in the first stepped frame, which is why tests prepare the list and its listeners before
 * stepping. A one-time list ends with a final step that disables its tasks and marks them done,
 * while a repeatable one keeps polling.
 */
#include "tasks/TaskManager.h"

#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"
#include "tasks/TaskKey.h"
#include "tasks/TaskManagerHolder.h"

namespace tether {
namespace {

class TaskManagerTest : public testing::EngineFixture {
  protected:
    // A manager with `n` key tasks on child objects; `fired` records the
    // completion lists in firing order, with the frame.
    TaskManager& makeList(int n, bool repeatable = false) {
        // The tasks sit on children of the area, so switching the area off affects them too.
        GameObject& area = object("Area");
        manager = &area.addComponent<TaskManager>();
        manager->Repeatable = repeatable;
        for (int i = 0; i < n; ++i) {
            GameObject& spot = object(("Spot" + std::to_string(i)).c_str(), &area);
            tasks.push_back(&spot.addComponent<TaskKey>());
            manager->Tasks.push_back(tasks.back());
        }
        manager->OnAllComplete.addListener(
            [this] { fired.push_back("all@" + std::to_string(engine.frameCount())); });
        manager->OnAllCompleteNoSave.addListener(
            [this] { fired.push_back("nosave@" + std::to_string(engine.frameCount())); });
        return *manager;
    }
    // Each completion adds one "all" and one "nosave" entry, so two entries make one firing.
    int fires() const { return static_cast<int>(fired.size()) / 2; }

    TaskManager* manager = nullptr;
    std::vector<TaskKey*> tasks;
    std::vector<std::string> fired;
};

// Every field is spoiled before the first frame to show that the manager overwrites it.
// `elsewhere` lists no tasks, so it does not claim them back.
TEST_F(TaskManagerTest, NumbersEnablesAndClaimsItsTasksKeepingDone) {
    GameObject& other = object("Other");
    TaskManager& elsewhere = other.addComponent<TaskManager>();
    makeList(3);
    for (TaskKey* t : tasks) {
        t->setEnabled(false);
        t->taskID = 9;
        t->taskManager = &elsewhere;
    }
    // Startup must keep this flag, unlike ReassigneTaskSequences, which clears it.
    tasks[1]->isDone = true;
    stepFrames(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tasks[i]->taskID, i);
        EXPECT_TRUE(tasks[i]->enabled());
        EXPECT_EQ(tasks[i]->taskManager.get(), manager);
    }
    EXPECT_TRUE(tasks[1]->isDone);
}

// With only Tasks[2] done, index 3 passes, while 1 and 2 fail because Tasks[0] and Tasks[1] are
// open. Index 0 has no predecessor, and indexes outside 0 to 3 pass as well.
TEST_F(TaskManagerTest, OrderRuleLooksAtTheTaskRightBeforeOnly) {
    makeList(4);
    stepFrames(1);
    tasks[2]->isDone = true;
    EXPECT_TRUE(manager->CheckPreviousisComplete(0));
    EXPECT_TRUE(manager->CheckPreviousisComplete(3)); // Tasks[0] is not done: not consulted
    EXPECT_FALSE(manager->CheckPreviousisComplete(1));
    EXPECT_FALSE(manager->CheckPreviousisComplete(2));
    EXPECT_TRUE(manager->CheckPreviousisComplete(-5));
    EXPECT_TRUE(manager->CheckPreviousisComplete(9)); // numbered by some other list
}

TEST_F(TaskManagerTest, ListDoneInTheSceneFiresInItsFirstFrameOnceThenFinishes) {
    makeList(2);
    for (TaskKey* t : tasks)
        t->isDone = true;
    stepFrames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"all@1", "nosave@1"}));
    for (TaskKey* t : tasks) {
        EXPECT_FALSE(t->enabled());
        EXPECT_TRUE(t->isDone);
    }
    EXPECT_TRUE(manager->allComplete());
    // Clearing the flag afterwards changes nothing in the next 150 frames: the watch has ended, as
    // the routine count of 0 confirms.
    tasks[0]->isDone = false;
    stepSeconds(3);
    EXPECT_EQ(fires(), 1);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(TaskManagerTest, PollsEveryHalfSecondInAnyOrder) {
    makeList(3);
    stepFrames(1); // frame 1 at t 0.02: first scan
    // Completed last, first, middle, after the scan of frame 1 has already found the list open.
    tasks[2]->Done_Task();
    tasks[0]->Do_Task();
    tasks[1]->Done_Task();
    EXPECT_TRUE(tasks[1]->getIsTaskComplete());
    stepFrames(24); // up to frame 25: the next scan is due at t 0.52, frame 26
    EXPECT_EQ(fires(), 0);
    stepFrames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"all@26", "nosave@26"}));
}

// Having no tasks does not count as all done. After 250 frames the watch is still polling, hence
// one routine.
TEST_F(TaskManagerTest, EmptyListNeverCompletes) {
    makeList(0);
    stepSeconds(5);
    EXPECT_EQ(fires(), 0);
    EXPECT_FALSE(manager->allComplete());
    EXPECT_EQ(engine.routineCount(), 1u);
}

TEST_F(TaskManagerTest, RepeatableFiresEveryHalfSecondWhileAllStayDone) {
    makeList(2, true);
    for (TaskKey* t : tasks)
        t->isDone = true;
    stepFrames(1);
    EXPECT_EQ(fires(), 1);
    // 1 + 25 = 26, so the list fires again although no task changed.
    stepFrames(25); // frame 26: the second beat
    EXPECT_EQ(fires(), 2);
    EXPECT_EQ(fired.back(), "nosave@26");
    tasks[1]->isDone = false; // a reset stops the firing
    // The beats at frames 51, 76, 101 and 126 all find an open task and stay silent.
    stepSeconds(2);
    EXPECT_EQ(fires(), 2);
    tasks[1]->Done_Task();
    // Ends on frame 151, which is again a beat (1 + 6 x 25), so exactly one more firing is
    // expected.
    stepSeconds(0.5);
    EXPECT_EQ(fires(), 3);
    // A repeatable list never reaches the final step that disables its tasks.
    for (TaskKey* t : tasks)
        EXPECT_TRUE(t->enabled());
}

TEST_F(TaskManagerTest, ReassignOnAFinishedListResetsThenFinishesAgainAtOnce) {
    makeList(2);
    for (TaskKey* t : tasks)
        t->isDone = true;
    stepFrames(1);
    ASSERT_EQ(fires(), 1);
    // No frame is stepped before the checks below, so the new watch must run to its end inside
    // this call. The firing count staying at 1 shows that the events are not raised again.
    manager->ReassigneTaskSequences(manager);
    // The new watch sees AllComplete and goes straight to its final step.
    EXPECT_EQ(fires(), 1);
    for (TaskKey* t : tasks) {
        EXPECT_FALSE(t->enabled());
        EXPECT_TRUE(t->isDone);
    }
}

TEST_F(TaskManagerTest, EachReassignAddsAWatchThatFiresOnItsOwnBeat) {
    makeList(1, true);
    // Puts the second watch four frames behind the first, so their beats never fall in the same
    // frame.
    stepFrames(5);
    manager->ReassigneTaskSequences(manager); // second watch, beats from frame 5
    EXPECT_EQ(engine.routineCount(), 2u);
    tasks[0]->isDone = true;
    // 50 frames, up to frame 55, which just includes the second watch's second beat.
    stepSeconds(1);
    // Watch one fired at frames 26 and 51, watch two at frames 30 and 55.
    EXPECT_EQ(fired, (std::vector<std::string>{"all@26", "nosave@26", "all@30", "nosave@30",
                                               "all@51", "nosave@51", "all@55", "nosave@55"}));
}

TEST_F(TaskManagerTest, OnlyTheFirstOfSeveralWatchesFiresAOneTimeList) {
    makeList(1);
    stepFrames(5);
    manager->ReassigneTaskSequences(manager); // second watch, beats from frame 5
    tasks[0]->Done_Task();
    stepFrames(21); // frame 26: the first watch's beat
    EXPECT_EQ(fired, (std::vector<std::string>{"all@26", "nosave@26"}));
    // The first watch has fired and ended; the second is still waiting for its beat at 5 + 25 =
    // 30.
    EXPECT_EQ(engine.routineCount(), 1u);
    // The later watch goes by the list's completed state, not by this flag: it fires nothing,
    // marks the task done again and ends.
    tasks[0]->isDone = false; // the later watch goes to its final step all the same
    stepFrames(4);            // frame 30
    EXPECT_EQ(fires(), 1);
    EXPECT_EQ(engine.routineCount(), 0u);
    EXPECT_TRUE(tasks[0]->isDone);
}

TEST_F(TaskManagerTest, ReassignHandsTheTasksToTheGivenManagerAndClearsDone) {
    makeList(2);
    GameObject& other = object("Other");
    TaskManager& second = other.addComponent<TaskManager>();
    stepFrames(1);
    tasks[0]->Done_Task();
    // The tasks now point to `second`, though they are still listed in `manager`.
    manager->ReassigneTaskSequences(&second);
    EXPECT_FALSE(tasks[0]->isDone);
    EXPECT_TRUE(tasks[0]->getIsTaskComplete()); // the manager clears isDone only
    EXPECT_EQ(tasks[1]->taskManager.get(), &second);
}

TEST_F(TaskManagerTest, EmptyOrDestroyedEntriesCountAsDone) {
    makeList(2);
    // Pushes the second key task from index 1 to 2, so its expected taskID is 2 and the entry
    // right before it is the empty one.
    manager->Tasks.insert(manager->Tasks.begin() + 1, Ref<Task>());
    stepFrames(1);
    EXPECT_TRUE(log.contains("TaskManager /Area: Tasks[1] is empty and counts as done"));
    EXPECT_EQ(tasks[1]->taskID, 2);
    EXPECT_TRUE(manager->CheckPreviousisComplete(2));
    tasks[0]->isDone = true;
    // The list entry now refers to a destroyed object, and the raw pointer in `tasks` must not be
    // used after this. With both odd entries counting as done, the one remaining task completes
    // the list at the next beat.
    engine.destroy(tasks[1]->gameObject());
    stepSeconds(0.5);
    EXPECT_EQ(fires(), 1);
}

// Ownership is a single field, so the last manager to write it wins. Completion is read from
// isDone through each manager's own list, so both can still fire.
TEST_F(TaskManagerTest, TaskListedByTwoManagersBelongsToTheLastToNumberItBothSeeItDone) {
    makeList(1);
    GameObject& other = object("Other");
    auto& second = other.addComponent<TaskManager>();
    auto& own = object("Own", &other).addComponent<TaskKey>();
    second.Tasks = {&own, tasks[0]};
    int secondFired = 0;
    second.OnAllComplete.addListener([&] { ++secondFired; });
    stepFrames(1); // the first manager numbers the shared task 0, the second then 1
    EXPECT_EQ(tasks[0]->taskID, 1);
    EXPECT_EQ(tasks[0]->taskManager.get(), &second);
    tasks[0]->Done_Task();
    // The second list also holds this task and would stay open without it.
    own.Done_Task();
    stepSeconds(0.5);
    EXPECT_EQ(fires(), 1);
    EXPECT_EQ(secondFired, 1);
}

// Designers often switch an area off from its own completion list: the watch
// runs on to its final step in that same call.
TEST_F(TaskManagerTest, ListThatSwitchesItsAreaOffStillFinishesItsTasks) {
    makeList(2);
    // Added after the recording listener, so "all" is logged before the area goes inactive. One
    // full firing is still expected, which means "nosave" follows after the switch-off.
    manager->OnAllComplete.addListener([this] { manager->gameObject().setActive(false); });
    stepFrames(1);
    for (TaskKey* t : tasks)
        t->Done_Task();
    stepSeconds(0.5);
    EXPECT_EQ(fires(), 1);
    EXPECT_FALSE(manager->gameObject().activeSelf());
    for (TaskKey* t : tasks) {
        EXPECT_FALSE(t->enabled());
        EXPECT_TRUE(t->isDone);
    }
    // Time for another beat, to show that no watch stays behind on the inactive area.
    stepSeconds(1);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(TaskManagerTest, HolderRestartsTheListForThePlayerOnly) {
    makeList(1);
    auto& holder = object("Volume").addComponent<TaskManagerHolder>();
    holder.manager = manager;
    stepFrames(1);
    struct Case {
        const char* tag;
        // Also marks which visitor is the player: 1 means the contact was ignored, 2 that it
        // started another watch.
        size_t watches; // running after the contact
    };
    for (const Case& c : {Case{"Untagged", 1}, Case{"ground", 1}, Case{"Player", 2}}) {
        SCOPED_TRACE(c.tag);
        // Set before each contact so that a reset is visible. No frame is stepped inside the loop,
        // so the original watch can neither fire nor end and the counts depend on the contacts
        // alone.
        tasks[0]->Done_Task();
        GameObject& visitor = object("Visitor");
        visitor.setTag(c.tag);
        holder.onTriggerEnter(visitor.addComponent<SphereCollider>());
        EXPECT_EQ(engine.routineCount(), c.watches);
        EXPECT_EQ(tasks[0]->isDone, c.watches == 1) << "only the player resets the list";
    }
}

} // namespace
} // namespace tether
