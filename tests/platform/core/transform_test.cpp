/*
 * Checks the rotation helpers, world and local poses in a parent chain, the stamps and watch list
 * that follow transform edits, and the seeded random source. The stamp test compares each
 * transform's stamp with an epoch number taken just before the edit, while the watch test takes
 * the engine's list and compares pointers. Tests of pure math and random numbers need no engine;
 * the others derive from the engine fixture.
 */
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "support/EngineFixture.h"

namespace tether::testing {
namespace {

// Compares axis by axis with non-fatal checks, so one failing call can report all three
// components.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerAnglesRoundTripInZeroTo360) {
    for (Vec3 e : {Vec3(0, 0, 0), Vec3(30, 0, 0), Vec3(0, 300, 0), Vec3(10, 20, 30),
                   Vec3(350, 45, 5), Vec3(0, 180, 0), Vec3(80, 270, 0)}) {
        // One rotation has several angle triples: (0, 180, 0) turns the same way as (180, 0, 180).
        // Comparing angles instead of rotations pins which triple toEuler must return.
        const Vec3 back = math::toEuler(math::fromEuler(e));
        expectNear(back, e, 1e-2f);
    }
    // Angles outside the range come back wrapped by a full turn: -90 + 360 = 270 and 390 - 360 =
    // 30.
    expectNear(math::toEuler(math::fromEuler({0, -90, 0})), {0, 270, 0}, 1e-3f);
    expectNear(math::toEuler(math::fromEuler({0, 390, 0})), {0, 30, 0}, 1e-3f);
    // -0 compares equal to 0, so a near check would not notice it; signbit does.
    EXPECT_FALSE(std::signbit(math::toEuler(math::fromEuler({0, 90, 0})).x)) << "no -0 in traces";
}

TEST(Math, YawTurnsForwardTowardRightAndPitchTiltsItDown) {
    expectNear(math::fromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
    expectNear(math::fromEuler({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});
    const Quat look = math::lookRotation({1, 0, 1});
    expectNear(look * Vec3(0, 0, 1), glm::normalize(Vec3(1, 0, 1)));
    expectNear(look * Vec3(1, 0, 0), glm::normalize(Vec3(1, 0, -1)));
    // The difference goes the short way across the wrap: 10 - 350 = -340, plus 360 gives 20.
    EXPECT_FLOAT_EQ(math::deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(math::deltaAngle(10, 350), -20);
}

class Transforms : public EngineFixture {};

TEST_F(Transforms, WorldPoseComposesThroughParents) {
    GameObject& rig = object("Rig");
    GameObject& cam = object("Camera", &rig);
    rig.transform().setPosition({5, 0, 0});
    rig.transform().setEulerAngles({0, 90, 0});
    rig.transform().setLocalScale({2, 2, 2});
    cam.transform().setLocalPosition({0, 1, 1});
    // The child's (0, 1, 1) is scaled by 2 to (0, 2, 2), turned by the yaw of 90 to (2, 2, 0),
    // then moved by the rig's (5, 0, 0) to (7, 2, 0).
    expectNear(cam.transform().position(), {7, 2, 0});
    expectNear(cam.transform().forward(), {1, 0, 0});
    // A world position set under a scaled and turned parent has to be converted to a local one,
    // which reading it back checks.
    cam.transform().setPosition({0, 0, 0});
    expectNear(cam.transform().position(), {0, 0, 0});
    cam.transform().lookAt(Vec3(0, 0, -10));
    expectNear(cam.transform().forward(), {0, 0, -1});
    expectNear(cam.transform().inverseTransformPoint(cam.transform().transformPoint({1, 2, 3})),
               {1, 2, 3});
}

// A rig (Rig > Arm > Hand) beside a lamp: each change marks the changed
// transform and everything below it, and nothing else.
TEST_F(Transforms, ChangesMarkTheTransformAndItsSubtreeOnly) {
    // One edit and which of the four stamps it must advance. The edit is a plain function pointer,
    // so its lambda can capture nothing and gets the objects as arguments.
    struct Case {
        const char* what;
        const char* changed; // which object the change is made on
        void (*change)(GameObject& target, GameObject& lamp);
        bool rig, arm, hand, lamp;
    } cases[] = {
        {"position", "Arm",
         [](GameObject& o, GameObject&) {
             o.transform().setPosition({1, 2, 3});
         },
         false, true, true, false},
        {"local rotation", "Rig",
         [](GameObject& o, GameObject&) {
             o.transform().setLocalEulerAngles({0, 30, 0});
         },
         true, true, true, false},
        {"scale", "Hand", [](GameObject& o, GameObject&) { o.transform().setLocalScale(Vec3(2)); },
         false, false, true, false},
        {"turn about its own axes", "Arm",
         [](GameObject& o, GameObject&) {
             o.transform().rotateSelf({10, 0, 0});
         },
         false, true, true, false},
        {"new parent", "Arm",
         [](GameObject& o, GameObject& lamp) { o.transform().setParent(&lamp.transform()); }, false,
         true, true, false},
        {"switched off", "Arm", [](GameObject& o, GameObject&) { o.setActive(false); }, false, true,
         true, false},
        {"the same position again", "Arm",
         [](GameObject& o, GameObject&) {
             // The arm already stands at (0, 1, 0) from the setup in the loop, so this write
             // changes nothing.
             o.transform().setLocalPosition({0, 1, 0});
         },
         false, false, false, false},
    };
    for (const Case& c : cases) {
        // A fresh engine per case keeps one edit's stamps and re-parenting out of the next.
        Engine e;
        GameObject& rig = e.createObject("Rig");
        GameObject& arm = e.createObject("Arm", &rig.transform());
        GameObject& hand = e.createObject("Hand", &arm.transform());
        GameObject& lamp = e.createObject("Lamp");
        // Must come before the epoch advances, or the setup itself would count as a change.
        arm.transform().setLocalPosition({0, 1, 0});
        const uint64_t seen = e.advanceTransformEpoch();
        // Names other than "Rig" and "Arm" fall through to the hand; a case that changes the lamp
        // would need its own branch.
        GameObject* target = std::string_view(c.changed) == "Rig"   ? &rig
                             : std::string_view(c.changed) == "Arm" ? &arm
                                                                    : &hand;
        c.change(*target, lamp);
        EXPECT_EQ(rig.transform().changeStamp() > seen, c.rig) << c.what << ": Rig";
        EXPECT_EQ(arm.transform().changeStamp() > seen, c.arm) << c.what << ": Arm";
        EXPECT_EQ(hand.transform().changeStamp() > seen, c.hand) << c.what << ": Hand";
        EXPECT_EQ(lamp.transform().changeStamp() > seen, c.lamp) << c.what << ": Lamp";
    }
}

// The list of changed watched transforms: each once however often it moves,
// again after the list is taken, null once its object is gone.
TEST_F(Transforms, WatchedTransformsThatChangeAreListedOnceUntilTaken) {
    GameObject& door = object("Door");
    GameObject& handle = object("Handle", &door);
    GameObject& wall = object("Wall");
    std::vector<Transform*> changed;
    engine.takeChangedTransforms(changed);
    EXPECT_TRUE(changed.empty()) << "nothing is watched yet";

    // Moved before it is watched, then watched and moved again in the same
    // epoch: the later move must not be lost.
    handle.transform().setLocalPosition({0, 0, 1});
    handle.transform().watch();
    wall.transform().watch();
    door.transform().setPosition({1, 0, 0});
    door.transform().setPosition({2, 0, 0});
    engine.takeChangedTransforms(changed);
    // The door moved but is not watched, and the wall is watched but did not move. The handle is
    // listed through its parent's moves, once for both.
    EXPECT_EQ(changed, std::vector<Transform*>{&handle.transform()});

    // The vector still holds the handle here, so the call has to replace the old contents, not
    // append to them.
    engine.takeChangedTransforms(changed);
    EXPECT_TRUE(changed.empty()) << "nothing moved since";
    door.transform().setPosition({3, 0, 0});
    wall.transform().setLocalScale(Vec3(2));
    engine.destroyImmediate(door);
    engine.takeChangedTransforms(changed);
    // The handle was listed by the door's move and then destroyed with it, so its slot turns null
    // instead of closing up.
    EXPECT_EQ(changed, (std::vector<Transform*>{nullptr, &wall.transform()}));
}

TEST(RandomSource, RangesAndSeeds) {
    // A fixed seed repeats the same draws on every run, so sawLow cannot fail by chance.
    Random::seed(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper end and gives 2, 3 or 4, while the float range
        // below may return 7.
        const int v = Random::range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        sawLow |= v == 2;
        const float f = Random::range(3.0f, 7.0f);
        ASSERT_GE(f, 3.0f);
        ASSERT_LE(f, 7.0f);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(Random::range(4, 4), 4);
    EXPECT_FLOAT_EQ(Random::range(2.5f, 2.5f), 2.5f);
    Random::seed(11);
    const float a = Random::value();
    Random::seed(11);
    EXPECT_EQ(a, Random::value());
}

} // namespace
} // namespace tether::testing
