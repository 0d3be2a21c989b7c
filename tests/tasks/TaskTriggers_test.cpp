/*
 * Tests tasks and task actions on a stepped engine, reading results from done flags, log lines and
 * listener counts. The order tests call Do_Task and Done_Task by hand, with and without a
 * TaskManager list. The contact tests set up several independent pairs side by side, let a ball
 * fall in each, and count how often each action's OnComplete runs. They share one engine run, so
 * the checks depend on how much time has been stepped.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"
#include "tasks/TaskAction.h"
#include "tasks/TaskManager.h"
#include "tasks/TaskTouchBody.h"

namespace tether {
namespace {

class TaskTriggersTest : public testing::EngineFixture {};

TEST_F(TaskTriggersTest, TouchTaskOutsideAnyListHasNoOrderToWaitFor) {
    auto& task = object("Spot").addComponent<TaskTouchBody>();
    task.Do_Task();
    EXPECT_TRUE(task.isDone);
    EXPECT_TRUE(task.getIsTaskComplete());
    task.Do_Task();
    task.ResetTask();
    EXPECT_FALSE(task.isDone);
    EXPECT_FALSE(task.getIsTaskComplete());
    // Two lines for three calls: the first Do_Task logs completion, the second only reports the
    // task already done, and ResetTask logs nothing.
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.contains("task Complete"));
    EXPECT_TRUE(log.contains("task already Complete"));
}

TEST_F(TaskTriggersTest, DoneTaskSkipsTheOrderCheck) {
    GameObject& area = object("Area");
    auto& manager = area.addComponent<TaskManager>();
    auto& first = object("First", &area).addComponent<TaskTouchBody>();
    auto& second = object("Second", &area).addComponent<TaskTouchBody>();
    manager.Tasks = {&first, &second};
    stepFrames(1);
    second.Do_Task();
    EXPECT_FALSE(second.isDone);
    EXPECT_TRUE(log.contains("please done previous task first"));
    // The first task is still not done here, so the order check belongs to Do_Task and Done_Task
    // bypasses it.
    second.Done_Task();
    EXPECT_TRUE(second.isDone);
}

// A body falling onto a solid action block: the collision counts like a trigger contact.
TEST_F(TaskTriggersTest, ActionFiresOnCollisionByTheBodysTag) {
    // Both counts are running totals of one counter, so firesLater includes what firesAtOnce saw.
    struct Case {
        const char* tag;
        bool delay;
        int firesAtOnce; // within 0.4 s: the ball lands after about 0.2 s
        int firesLater;  // the delay of 0.5 s has passed
    };
    // Without the delay only the "ground" ball fires. With the delay the Untagged ball fires too,
    // so the tag does not filter delayed actions.
    const Case cases[] = {
        {"ground", false, 1, 1}, {"Untagged", false, 0, 0}, {"Untagged", true, 0, 1}};
    std::vector<int> fired(std::size(cases), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const float x = 10.0f * static_cast<float>(i); // far apart: one pair per case
        GameObject& block = object("Block");
        block.transform().setPosition(Vec3(x, 0, 0));
        block.addComponent<BoxCollider>().size = Vec3(4, 1, 4);
        auto& action = block.addComponent<TaskAction>();
        action.tagDetection = "ground";
        action.Usedelay = cases[i].delay;
        action.duration = 0.5f;
        // The index is captured by value because the loop moves on before any contact happens. The
        // vector is captured by reference and already has its final size.
        action.OnComplete.addListener([&fired, i] { ++fired[i]; });
        GameObject& ball = object("Ball");
        ball.setTag(cases[i].tag);
        ball.transform().setPosition(Vec3(x, 1.2f, 0));
        ball.addComponent<SphereCollider>().radius = 0.25f;
        ball.addComponent<Rigidbody>();
    }
    stepSeconds(0.4);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(fired[i], cases[i].firesAtOnce) << i;
    // Landing at about 0.2 s plus the 0.5 s delay makes the delayed action due near 0.7 s, between
    // the checks at 0.4 s and 1.4 s.
    stepSeconds(1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(fired[i], cases[i].firesLater) << i;
}

// A crate whose collider sits on a child object: a trigger contact is the
// collider's, a collision the body's, so each reads the tag of its own.
TEST_F(TaskTriggersTest, ActionReadsTheColliderTagOnATriggerAndTheBodyTagOnACollision) {
    struct Case {
        bool trigger;
        const char* bodyTag;
        const char* colliderTag;
        int fires;
    };
    // Each pair of rows swaps the two tags, so reading the wrong object's tag would flip both
    // results.
    const Case cases[] = {{false, "ground", "Untagged", 1},
                          {false, "Untagged", "ground", 0},
                          {true, "Untagged", "ground", 1},
                          {true, "ground", "Untagged", 0}};
    std::vector<int> fired(std::size(cases), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const float x = 10.0f * static_cast<float>(i);
        GameObject& crate = object("Crate");
        crate.setTag(cases[i].bodyTag);
        crate.transform().setPosition(Vec3(x, 0, 0));
        // Kinematic keeps the crate from falling while it remains the body that its child's
        // collider belongs to.
        crate.addComponent<Rigidbody>().setIsKinematic(true);
        GameObject& shell = object("Shell", &crate);
        shell.setTag(cases[i].colliderTag);
        shell.addComponent<BoxCollider>().size = Vec3(4, 1, 4);
        // The action falls onto the crate.
        GameObject& ball = object("Ball");
        ball.transform().setPosition(Vec3(x, 1.2f, 0));
        auto& sphere = ball.addComponent<SphereCollider>();
        sphere.radius = 0.25f;
        sphere.isTrigger = cases[i].trigger;
        ball.addComponent<Rigidbody>();
        auto& action = ball.addComponent<TaskAction>();
        action.tagDetection = "ground";
        action.OnComplete.addListener([&fired, i] { ++fired[i]; });
    }
    stepSeconds(0.6);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(fired[i], cases[i].fires) << i;
}

} // namespace
} // namespace tether
