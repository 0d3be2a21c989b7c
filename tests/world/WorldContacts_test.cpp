/*
 * Checks behaviour set off by physics contacts and by an animator state. The contact tests place
 * colliders, let the engine step and read back how the bodies moved. The look tests enter an
 * animator state whose behaviour turns the player towards a child point of the rig, then stores a
 * preference key once the state is nearly over. That key links one play of the state to the next,
 * so these tests use an in-memory store and renew it where a clean start matters.
 */
#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PrefStore.h"
#include "player/RopeInstance.h"
#include "support/EngineFixture.h"
#include "world/LookTowardAnimation.h"
#include "world/PlayerDetectionSystem.h"

namespace tether::testing {
namespace {

using WorldContacts = EngineFixture;

// Builds the box while its object is off, so position, size and trigger flag are set before the
// collider becomes active. The engine owns the object; the caller only gets a reference.
GameObject& solid(Engine& e, const char* name, Vec3 pos, Vec3 size, bool trigger = false) {
    GameObject& o = e.createObject(name);
    o.setActive(false);
    o.transform().setPosition(pos);
    auto& box = o.addComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    o.setActive(true);
    return o;
}

TEST_F(WorldContacts, DetectionTriggerLetsGroundPiecesFall) {
    // The volume is a cube of side 4 around the origin, so it reaches from y -2 to 2 and the
    // pieces at y 5 start above it.
    solid(engine, "Detector", {0, 0, 0}, {4, 4, 4}, true).addComponent<PlayerDetectionSystem>();
    auto piece = [&](const char* name, const char* tag, float x) -> Rigidbody& {
        GameObject& o = object(name);
        o.setActive(false);
        o.setTag(tag);
        o.transform().setPosition({x, 5, 0});
        o.addComponent<BoxCollider>();
        auto& rb = o.addComponent<Rigidbody>();
        // Kinematic from the start, so gravity does not pull the pieces into the volume before the
        // test moves them there.
        rb.setIsKinematic(true);
        o.setActive(true);
        return rb;
    };
    Rigidbody& ground = piece("Ground", "ground", 0);
    Rigidbody& other = piece("Other", "Untagged", 1);
    stepFrames(2);
    ground.transform().setPosition({0, 1, 0}); // lowered into the volume by code
    other.transform().setPosition({1, 1, 0});
    stepFrames(2);
    EXPECT_FALSE(ground.isKinematic());
    EXPECT_TRUE(other.isKinematic());
    // The detector is a trigger and holds nothing up, so the released piece falls from y 1 to
    // below 0, while the kinematic one stays exactly where it was put.
    stepSeconds(0.5);
    EXPECT_LT(ground.transform().position().y, 0.0f);
    EXPECT_FLOAT_EQ(other.transform().position().y, 1.0f);
}

TEST_F(WorldContacts, BodyJumpsToTheFirstContactWithARopeAnchor) {
    solid(engine, "Anchor", {0, -0.5f, 0}, {10, 1, 10}).setTag("RopeBander");
    GameObject& ball = object("Ball");
    ball.setActive(false);
    ball.transform().setPosition({1, 3, 2});
    ball.addComponent<SphereCollider>().radius = 0.5f;
    ball.addComponent<Rigidbody>();
    ball.addComponent<RopeInstance>();
    ball.setActive(true);
    // The anchor's top is at y -0.5 + 0.5 = 0, so a ball of radius 0.5 merely resting on it would
    // have its centre near 0.5. Keeping the minimum means a single frame at the contact height is
    // enough to show the jump.
    float lowest = 10;
    for (int i = 0; i < 60; ++i) {
        stepFrames(1);
        lowest = std::min(lowest, ball.transform().position().y);
    }
    EXPECT_LT(lowest, 0.1f); // its centre was put on the contact point, on the anchor's top
    EXPECT_NEAR(ball.transform().position().x, 1, 0.05f);
}

class LookTest : public EngineFixture {
  protected:
    LookTest() {
        PrefStore::use(PrefStore::memory());
        // The holder stays off and instance is set by hand, so the look behaviour finds the player
        // without the manager running.
        GameObject& holder = object("GameManager");
        holder.setActive(false);
        auto& gm = holder.addComponent<GameManager>();
        gm.Player = &player;
        GameManager::instance = &gm;
        look = std::make_unique<LookTowardAnimation>();
        look->pref_Key = "look_intro";
        controller.states.push_back({"Intro", 1.0f, false, {look.get()}});
        // The rig stays off until a test has prepared its children; switching it on starts the
        // animator.
        rig.setActive(false);
        rig.addComponent<Animator>().controller = &controller;
    }
    // instance is static and would otherwise still point at this test's manager in the next test.
    ~LookTest() override { GameManager::instance = nullptr; }
    GameObject& player = object("Player");
    GameObject& rig = object("Rig");
    std::unique_ptr<LookTowardAnimation> look;
    AnimatorController controller;
};

TEST_F(LookTest, TurnsThePlayerUntilPastNinetyFivePercentThenNeverAgain) {
    GameObject& point = object("LookAt", &rig);
    point.transform().setPosition({10, 0, 0});
    rig.setActive(true);
    stepSeconds(0.5);
    // The point lies along +x from the player at the origin, which is a yaw of 90.
    EXPECT_NEAR(player.transform().eulerAngles().y, 90, 0.01f);
    EXPECT_FALSE(PrefStore::hasKey("look_intro"));
    stepSeconds(0.44); // normalised time 0.95 or just under: not yet
    EXPECT_FALSE(PrefStore::hasKey("look_intro"));
    stepSeconds(0.1);
    EXPECT_EQ(PrefStore::getInt("look_intro"), 1);

    // Turned back to 0 and with the point still at +x, the player would swing to 90 again if the
    // stored key did not prevent it.
    player.transform().setEulerAngles({0, 0, 0});
    rig.getComponent<Animator>()->Play("Intro");
    stepSeconds(0.5);
    EXPECT_NEAR(player.transform().eulerAngles().y, 0, 0.01f);
}

TEST_F(LookTest, NormalisedTimeOfExactlyNinetyFivePercentDoesNotStoreYet) {
    // The child needs no position, because only the stored key matters here.
    object("LookAt", &rig);
    for (auto [length, frame] : {std::pair{1.0f, 0.05}, std::pair{2.0f, 0.02}}) {
        // A fresh store for each pass; the key written by the first would otherwise still be there
        // in the second.
        PrefStore::use(PrefStore::memory());
        controller.states[0].length = length;
        dt = frame;
        rig.setActive(true);
        rig.getComponent<Animator>()->Play("Intro");
        stepFrames(1); // entered at time 0
        // 0.95 * 1 / 0.05 is 19 frames and 0.95 * 2 / 0.02 is 95. Rounding keeps a quotient just
        // under the whole number from losing a frame in the cast. The threshold is strict, so the
        // key appears one frame later.
        stepFrames(static_cast<int>(std::lround(0.95 * length / frame)));
        EXPECT_NEAR(rig.getComponent<Animator>()->normalisedTime(), 0.95f, 1e-6f);
        EXPECT_FALSE(PrefStore::hasKey("look_intro")) << length;
        stepFrames(1);
        EXPECT_EQ(PrefStore::getInt("look_intro"), 1) << length;
    }
}

TEST_F(LookTest, WithoutALookAtChildItComplainsEveryFrame) {
    rig.setActive(true);
    stepFrames(10);
    EXPECT_GE(log.count("Your Look At Point Find in Child"), 8);
    EXPECT_FALSE(PrefStore::hasKey("look_intro"));
}

} // namespace
} // namespace tether::testing
