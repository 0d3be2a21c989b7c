/*
 * These tests call Do_Task, Done_Task or onTriggerEnter directly instead of letting physics
 * produce contacts, then read the outcome from isDone, the recorded cable points and the captured
 * log. A body task reaches the cable through the static GameManager::instance, its Player and the
 * PlayerShootController on it, so the first fixture builds that chain by hand and clears the
 * static again. Hand tasks need only a manager and a collider whose object carries a HandGrapper.
 * In both groups a frame is stepped before the tasks are used, so that the manager has numbered
 * them.
 */
#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/physics/SphereCollider.h"
#include "player/HandGrapper.h"
#include "player/PlayerShootController.h"
#include "support/EngineFixture.h"
#include "tasks/TaskBody.h"
#include "tasks/TaskHand.h"
#include "tasks/TaskManager.h"

namespace tether {
namespace {

// A chapter controller whose player holds the hands, the left cable a line of
// three points, and an ordered list of two body tasks with anchor points.
class TaskBodyTest : public testing::EngineFixture {
  protected:
    TaskBodyTest() {
        // Kept inactive: only its `Player` is read.
        GameObject& gm = object("GameManager");
        gm.setActive(false);
        GameManager& controller = gm.addComponent<GameManager>();
        GameObject& player = object("Player");
        player.setTag("Player");
        player.setActive(false);
        hands = &player.addComponent<PlayerShootController>();
        line = &object("LeftLine").addComponent<LineRenderer>();
        // Three positions keep both tasks' pointIndex values, 1 and 2, in range.
        line->positions = {Vec3(0), Vec3(0), Vec3(0)};
        hands->Left.Line = line;
        // One point to start with, so a routed pole shows up as points[1] and a size of 2.
        hands->Left.points = {Vec3(0)};
        controller.Player = &player;
        GameManager::instance = &controller;

        GameObject& area = object("Poles");
        manager = &area.addComponent<TaskManager>();
        for (int i = 0; i < 2; ++i) {
            GameObject& pole = object(("Pole" + std::to_string(i)).c_str(), &area);
            pole.transform().setPosition(Vec3(10.0f * i, 0, 0));
            // The poles stand 10 apart, so the anchors end up at (0, 2, 1) and (10, 2, 1) in the
            // world, and a recorded point tells which pole it came from.
            object("Point", &pole).transform().setLocalPosition(Vec3(0, 2, 1));
            tasks.push_back(&pole.addComponent<TaskBody>());
            tasks.back()->pointIndex = i + 1;
            manager->Tasks.push_back(tasks.back());
        }
        // Lets the manager claim and number the tasks, which the order check relies on.
        stepFrames(1);
    }
    // Runs before the base fixture destroys its engine, so the static never outlives the
    // controller it points to or leaks into the next test.
    ~TaskBodyTest() override { GameManager::instance = nullptr; }

    PlayerShootController* hands = nullptr;
    LineRenderer* line = nullptr;
    TaskManager* manager = nullptr;
    std::vector<TaskBody*> tasks;
};

// Three calls, one log line each: the second task is refused while the first is open, the first
// completes, and a repeat on it adds nothing.
TEST_F(TaskBodyTest, CompletesInOrderAndRoutesTheLeftCableThroughItsPoint) {
    EXPECT_EQ(tasks[0]->TaskName, "Body");
    tasks[1]->Do_Task();
    EXPECT_FALSE(tasks[1]->isDone);
    EXPECT_EQ(hands->Left.points.size(), 1u);
    EXPECT_FALSE(hands->Left.DebugAddLine);

    // Points grow from one to two, and the line drops from three positions to two to match them.
    tasks[0]->Do_Task();
    EXPECT_TRUE(tasks[0]->isDone);
    EXPECT_TRUE(tasks[0]->getIsTaskComplete());
    EXPECT_TRUE(hands->Left.DebugAddLine);
    ASSERT_EQ(hands->Left.points.size(), 2u);
    EXPECT_EQ(hands->Left.points[1], Vec3(0, 2, 1));
    // DrawLines: the line holds exactly the recorded points.
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->getPosition(1), Vec3(0, 2, 1));

    tasks[0]->Do_Task();
    EXPECT_EQ(hands->Left.points.size(), 2u);
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0].text, "Previous Task Not Complete Yet Please Complete first one");
    EXPECT_EQ(log.lines[1].text, "task Complete");
    EXPECT_EQ(log.lines[2].text, "task is already Complete");
}

// Done_Task marks a task complete without touching the cable, yet satisfies the order rule: the
// second task then completes and takes the count from 1 to 2.
TEST_F(TaskBodyTest, DoneTaskAddsNoPointAndUnblocksTheNext) {
    tasks[0]->Done_Task();
    EXPECT_EQ(hands->Left.points.size(), 1u);
    tasks[1]->Do_Task();
    EXPECT_TRUE(tasks[1]->isDone);
    EXPECT_EQ(hands->Left.points.size(), 2u);
    // Clears both the done flag and the completion state, unlike a manager's reassign, which
    // leaves the latter set.
    tasks[1]->Reset_Task();
    EXPECT_FALSE(tasks[1]->isDone);
    EXPECT_FALSE(tasks[1]->getIsTaskComplete());
}

TEST_F(TaskBodyTest, OutOfRangePointOrMissingHandsStillCompleteWithoutACrash) {
    // With two positions, index 7 is far out of range: a warning is expected, but the point is
    // still recorded and the task still completes.
    line->positions = {Vec3(0), Vec3(0)};
    tasks[0]->pointIndex = 7;
    tasks[0]->Do_Task();
    EXPECT_TRUE(tasks[0]->isDone);
    EXPECT_EQ(log.lines.front().level, LogLevel::Warning);
    EXPECT_EQ(hands->Left.points.size(), 2u);

    // The controller stays and only its player is missing. The first task is already done, so the
    // order rule does not stop the second.
    GameManager::instance->Player = nullptr;
    tasks[1]->Do_Task();
    EXPECT_TRUE(tasks[1]->isDone);
    // The error is the second to last line, logged just before the completion message.
    EXPECT_EQ(log.lines[log.lines.size() - 2].level, LogLevel::Error);
    EXPECT_EQ(log.lines.back().text, "task Complete");
}

// The untagged crate must leave the log empty, so it is turned away before any message. The tagged
// body gives two lines, the hit and then the completion.
TEST_F(TaskBodyTest, OnlyThePlayerTriggersIt) {
    GameObject& crate = object("Crate");
    auto& crateCollider = crate.addComponent<SphereCollider>();
    tasks[0]->onTriggerEnter(crateCollider);
    EXPECT_TRUE(log.lines.empty());
    GameObject& body = object("Body");
    body.setTag("Player");
    auto& bodyCollider = body.addComponent<SphereCollider>();
    tasks[0]->onTriggerEnter(bodyCollider);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text, "Pole: Player Hit Pole");
    EXPECT_TRUE(tasks[0]->isDone);
}

// Adds nothing to the engine fixture, because hand tasks use neither the chapter controller nor
// the cable.
class TaskHandTest : public testing::EngineFixture {};

TEST_F(TaskHandTest, EitherHandTipCompletesItEveryTimeInAnyOrder) {
    GameObject& area = object("Targets");
    auto& manager = area.addComponent<TaskManager>();
    auto& first = object("First", &area).addComponent<TaskHand>();
    auto& target = object("Target", &area).addComponent<TaskHand>();
    // The first task is never completed, so success on the second shows that hand tasks skip the
    // order rule.
    manager.Tasks = {&first, &target};
    stepFrames(1);
    EXPECT_EQ(target.TaskName, "Hand");

    // A null `says` marks a tip that must not complete the task.
    struct Tip {
        const char* mark;
        const char* says;
    };
    for (const Tip& t : {Tip{"LeftHandle", "Left Hand is Hitted To Task"},
                         Tip{"RightHandle", "Right Hand is Hitted To Task"}, Tip{"", nullptr}}) {
        SCOPED_TRACE(t.mark);
        log.lines.clear();
        // Undoes the completion left by the previous case, so each one starts from an open task.
        target.ResetTask();
        GameObject& tip = object("Tip");
        tip.setActive(false); // its own contact handling stays out of this
        tip.addComponent<HandGrapper>().stickedHandle = t.mark;
        auto& collider = tip.addComponent<SphereCollider>();
        target.onTriggerEnter(collider);
        // The second contact hits a task that is already done and must still log, hence the
        // expected count of 2.
        target.onTriggerEnter(collider);
        EXPECT_EQ(target.isDone, t.says != nullptr);
        EXPECT_EQ(log.count(t.says ? t.says : ""), t.says ? 2 : 0);
    }
    // Has a collider but no HandGrapper, so the contact must be ignored.
    GameObject& rock = object("Rock");
    target.ResetTask();
    target.onTriggerEnter(rock.addComponent<SphereCollider>());
    EXPECT_FALSE(target.isDone);
}

} // namespace
} // namespace tether
