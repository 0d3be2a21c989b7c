// The shipped task scenarios, run in-process so that their traces can be
// read: the exact log lines and when each completion list fired (every
// firing writes a save marker, so it shows as a store write).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/RegisterTypes.h"
#include "support/ScenarioTrace.h"

namespace tether {
namespace {

using json = nlohmann::json;

using Trace = testing::ScenarioTrace;

Trace run(const char* name) {
    return testing::runShippedScenario(name);
}

TEST(TaskScenarios, OrderedListRefusesOutOfOrderThenCompletes) {
    Trace t = run("tasks_ordered.json");
    ASSERT_EQ(t.exit, 0) << (t.errors.empty() ? "" : t.errors[0]);
    const std::string hit = "Player Body is Hitted To Task";
    EXPECT_EQ(t.logs(), (std::vector<std::string>{hit, "please done previous task first", hit,
                                                  "task Complete", hit, "task already Complete",
                                                  hit, "task Complete", hit, "task Complete"}));
    // The last task is done at 0.28 s; the poll after it is at 0.52 s.
    EXPECT_EQ(t.timesOf("pref", "ordered_tasks_done"), (std::vector<double>{0.52}));
}

TEST(TaskScenarios, RepeatableListFiresAtEveryPollWhileAllStayDone) {
    Trace t = run("tasks_repeatable.json");
    ASSERT_EQ(t.exit, 0) << (t.errors.empty() ? "" : t.errors[0]);
    EXPECT_EQ(t.timesOf("pref", "valve_open"), (std::vector<double>{0.52, 1.02, 1.52, 3.02, 3.52}));
}

TEST(TaskScenarios, HolderRestartsTheListAndAddsAWatch) {
    Trace t = run("tasks_holder.json");
    ASSERT_EQ(t.exit, 0) << (t.errors.empty() ? "" : t.errors[0]);
    EXPECT_EQ(t.timesOf("pref", "finished_list"), (std::vector<double>{0.02}));
    // The second watch started when the player walked in (0.68 s) beats on its own.
    EXPECT_EQ(t.timesOf("pref", "repeating_list"),
              (std::vector<double>{0.52, 2.02, 2.18, 2.52, 2.68}));
}

TEST(TaskScenarios, DelayedActionFiresOncePerContactAfterItsDelay) {
    Trace t = run("tasks_action_delay.json");
    ASSERT_EQ(t.exit, 0) << (t.errors.empty() ? "" : t.errors[0]);
    // Contacts at 0.04, 0.24 and 0.44 s (an untagged crate, a "ground" rock, the player).
    EXPECT_EQ(t.timesOf("pref", "delayed_action"), (std::vector<double>{1.04, 1.24, 1.44}));
    EXPECT_EQ(t.timesOf("pref", "tagged_action"), (std::vector<double>{1.88}));
}

TEST(TaskScenarios, HandTipsStrikeHandTasksInAnyOrder) {
    Trace t = run("tasks_hand_strike.json");
    ASSERT_EQ(t.exit, 0) << (t.errors.empty() ? "" : t.errors[0]);
    // Each tip passes through its target on the way out and again on the way back.
    EXPECT_EQ(t.logs(), (std::vector<std::string>{
                            "Right Hand is Hitted To Task", "Right Hand is Hitted To Task",
                            "Left Hand is Hitted To Task", "Left Hand is Hitted To Task"}));
    EXPECT_EQ(t.timesOf("pref", "targets_struck"), (std::vector<double>{1.52}));
}

TEST(TaskScenarios, BodyTasksRouteTheBlueCableInOrder) {
    Trace t = run("tasks_body_cable.json");
    ASSERT_EQ(t.exit, 0) << (t.errors.empty() ? "" : t.errors[0]);
    const std::string hit = "Pole: Player Hit Pole";
    EXPECT_EQ(t.logs(), (std::vector<std::string>{
                            hit, "Previous Task Not Complete Yet Please Complete first one", hit,
                            "task Complete", hit, "task Complete"}));
    EXPECT_EQ(t.timesOf("pref", "poles_routed"), (std::vector<double>{0.52}));
}

TEST(TaskScenarios, GrabbedBodyTaskIsDoneSilentlyWithoutItsOrderCheck) {
    Trace t = run("tasks_hand_grab_body.json");
    ASSERT_EQ(t.exit, 0) << (t.errors.empty() ? "" : t.errors[0]);
    // The grab writes nothing; only the later walks report.
    const std::string hit = "Pole: Player Hit Pole";
    EXPECT_EQ(t.logs(), (std::vector<std::string>{
                            hit, "Previous Task Not Complete Yet Please Complete first one",
                            "Player Body is Hitted To Task", "task Complete", hit,
                            "task is already Complete"}));
    EXPECT_EQ(t.timesOf("pref", "grabbed_route"), (std::vector<double>{3.02}));
}

TEST(TaskScenarios, BlueHandTakesAKeyThatIsAlsoAKeyTask) {
    Trace t = run("tasks_hand_takes_key.json");
    ASSERT_EQ(t.exit, 0) << (t.errors.empty() ? "" : t.errors[0]);
    // The contact at 0.5 s takes the key and does the task; the poll at 0.52 s fires.
    EXPECT_EQ(t.timesOf("pref", "key_taken"), (std::vector<double>{0.5}));
    EXPECT_EQ(t.timesOf("pref", "vault_open"), (std::vector<double>{0.52}));
    EXPECT_TRUE(t.logs().empty());
}

} // namespace
} // namespace tether
