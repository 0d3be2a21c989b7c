/*
 * Runs doors, a turntable, a spinner and self-removing objects through stepped engine time and
 * checks their pose or existence at chosen moments. A test adds the component, sets its fields,
 * calls a method or raises a flag, and the fixture's steps then carry the motion forward. Samples
 * taken midway show the rate and whether a turn is still running, while samples after the end show
 * that nothing moves on.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "support/EngineFixture.h"
#include "world/Destoryer.h"
#include "world/DoorAnimation.h"
#include "world/Rotator.h"
#include "world/rotateObj.h"

namespace tether::testing {
namespace {

using MovingParts = EngineFixture;

TEST_F(MovingParts, DoorSlidesOneAxisAndLeavesTheOthersToWhoeverMovesThem) {
    GameObject& door = object("Door");
    door.transform().setPosition({1, 2, 3});
    auto& slide = object("Switch").addComponent<DoorAnimation>();
    slide.DoorMesh = &door;
    slide.moveDir = {10, 20, 30};
    slide.time = 1;
    slide.BrigdeOpenXOnly();
    stepSeconds(0.5);
    // moveDir is the target position, not an offset: x goes from 1 to 10, so halfway it is (1 +
    // 10) / 2 = 5.5.
    EXPECT_NEAR(door.transform().position().x, 5.5f, 1e-3f);
    // The current x is passed back unchanged. A slide that wrote the whole vector would overwrite
    // the 7 and the -4 at its next step.
    door.transform().setPosition({door.transform().position().x, 7, -4}); // someone else moves y, z
    stepSeconds(0.5);
    EXPECT_NEAR(door.transform().position().x, 10, 1e-4f);
    EXPECT_FLOAT_EQ(door.transform().position().y, 7);
    EXPECT_FLOAT_EQ(door.transform().position().z, -4);
}

TEST_F(MovingParts, DoorOpenAndCloseGoesThereAndBackInTwiceItsTime) {
    GameObject& door = object("Door");
    auto& slide = object("Switch").addComponent<DoorAnimation>();
    slide.DoorMesh = &door;
    slide.moveDir = {0, 4, 0};
    slide.time = 1.5f;
    slide.DoorOpen_And_Close();
    // time covers one direction: open at 1.5 s, closed again at 3 s. The further second below
    // shows that the cycle does not repeat.
    stepSeconds(1.5);
    EXPECT_NEAR(door.transform().position().y, 4, 1e-4f);
    stepSeconds(1.5);
    EXPECT_NEAR(door.transform().position().y, 0, 1e-4f);
    stepSeconds(1);
    EXPECT_NEAR(door.transform().position().y, 0, 1e-4f);
}

class RotatorTest : public EngineFixture {
  protected:
    GameObject& turntable = object("Turntable");
    Rotator& rotator = turntable.addComponent<Rotator>();
    float yaw() const { return turntable.transform().eulerAngles().y; }
};

TEST_F(RotatorTest, RefusesTurnsWhileBusyExceptThePlusNinety) {
    rotator.RotateObjectNegative90();
    stepSeconds(1);
    EXPECT_TRUE(rotator.isRotating());
    rotator.RotateObjectNegative90();  // refused
    rotator.RotateObjectPositive180(); // refused
    stepSeconds(1);
    EXPECT_NEAR(yaw(), 270, 0.01f);
    EXPECT_FALSE(rotator.isRotating());
    // A refused turn is dropped, not queued; a queued one would move the yaw away from 270 during
    // these two seconds.
    stepSeconds(2);
    EXPECT_NEAR(yaw(), 270, 0.01f);

    rotator.RotateObjectNegative180();
    // The turn goes from 270 to 90 in 2 s, so after one second it stands at 180.
    stepSeconds(1);
    rotator.RotateObjectPositive90(); // always starts, from 180; the two fight over the yaw
    // This is 2.02 s into the -180 turn but only 1.02 s into the +90 one, so the first has ended
    // and the second is still running.
    stepSeconds(1.02);
    // The first to finish cleared the flag, and the running +90 step set it again.
    EXPECT_TRUE(rotator.isRotating());
    stepSeconds(1);
    EXPECT_FALSE(rotator.isRotating());
    EXPECT_NEAR(yaw(), 270, 0.01f); // the later turn ends last: 90 past where it began
}

TEST_F(RotatorTest, TwoRequestsInOneFrameBothStartBecauseBusyBeginsAtTheFirstStep) {
    rotator.DebugRotatePositive = true;
    rotator.DebugRotateNegative = true;
    stepFrames(1);
    EXPECT_FALSE(rotator.DebugRotatePositive);
    EXPECT_FALSE(rotator.DebugRotateNegative);
    EXPECT_TRUE(rotator.isRotating());
    // Both turns start from 0, one towards 90 and the other towards 270, so the final yaw tells
    // which of them wrote last.
    stepSeconds(2);
    EXPECT_FALSE(rotator.isRotating());
    EXPECT_NEAR(yaw(), 270, 0.01f); // both ran; the -90 one was applied last
}

TEST_F(MovingParts, SpinnerTurnsTwentyFiveDegreesASecondWhateverTheFrameRate) {
    // At 25 degrees a second, 2 s make 100 frames of 0.5 degrees or 40 frames of 1.25 degrees, 50
    // either way.
    for (double frame : {0.02, 0.05}) {
        dt = frame;
        GameObject& fan = object("Fan");
        fan.addComponent<rotateObj>();
        stepSeconds(2);
        EXPECT_NEAR(fan.transform().eulerAngles().z, 50, 0.01f) << frame;
        engine.destroyImmediate(fan);
    }
}

TEST_F(MovingParts, DestroyerRemovesItsObjectAfterItsTimerEachTimeItIsSwitchedOn) {
    GameObject& now = object("Now");
    now.setActive(false);
    now.addComponent<Destoryer>();
    now.setActive(true);
    const Ref<GameObject> nowRef = &now;
    stepFrames(1);
    EXPECT_FALSE(nowRef) << "timer 0 removes at the end of the frame";

    GameObject& later = object("Later");
    // Switching on schedules the removal, so the object stays off until timer has been set.
    later.setActive(false);
    later.addComponent<Destoryer>().timer = 1;
    later.setActive(true);
    const Ref<GameObject> laterRef = &later;
    stepSeconds(0.5);
    later.setActive(false);
    later.setActive(true); // schedules another removal, at 1.5 s
    // Switching off did not cancel the first removal, due at 1 s: the object still exists at 0.98
    // s and is gone at 1.02 s.
    stepSeconds(0.48);
    EXPECT_TRUE(laterRef);
    stepSeconds(0.04);
    EXPECT_FALSE(laterRef) << "the earliest removal wins";
}

} // namespace
} // namespace tether::testing
