/*
 * Drives a Rope through engine frames with simulated mouse presses and a moving hand object. A
 * press raises the renderer's clipTo from 0 to 1 while the follower runs backward along the
 * spline; its arrival at the beginning hides the rope again. The other tests set the
 * StartFollowing and Recaluate flags and read the spline's points after a step, since the rope
 * acts on the flags during a frame.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineRenderer.h"
#include "player/Rope.h"
#include "support/EngineFixture.h"

namespace tether::testing {
namespace {

// A 20-unit rope along x; its follower runs back toward the beginning.
class RopeTest : public EngineFixture {
  protected:
    RopeTest() {
        InputFeed::reset();
        InputFeed::install();
        // The points are assigned directly, so markChanged must follow to tell the spline about
        // them.
        spline.points = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
        spline.markChanged();
        follower.spline = &spline;
        follower.direction = SplineDirection::Backward;
        // Percent 1 is the end at x = 20, which leaves the backward follower the full 20 units to
        // travel.
        follower.percent = 1;
        renderer.spline = &spline;
        renderer.clipTo = 0;
        rope.follower = &follower;
        rope.computer = &spline;
        rope._renderer = &renderer;
        rope.followerPosition = &hand.transform();
        // Gives the rope a frame with its references in place before a test acts.
        stepFrames(1);
    }
    // Input state is static and would otherwise reach the next test.
    ~RopeTest() override { InputFeed::reset(); }
    void press() {
        // The button goes down before the step so that this frame sees it. The release is only fed
        // here, so a step must come between two presses.
        InputFeed::mouseDown(0);
        stepFrames(1);
        InputFeed::mouseUp(0);
    }
    // Members initialise in this order: holder has to exist before the components added to it.
    GameObject& holder = object("Rope");
    SplineComputer& spline = holder.addComponent<SplineComputer>();
    SplineRenderer& renderer = holder.addComponent<SplineRenderer>();
    SplineFollower& follower = object("Runner").addComponent<SplineFollower>();
    Rope& rope = holder.addComponent<Rope>();
    GameObject& hand = object("Hand");
};

TEST_F(RopeTest, PressRevealsTheRopeAndTheFollowerHidesItAtTheBeginning) {
    press();
    EXPECT_TRUE(follower.follow);
    EXPECT_FLOAT_EQ(follower.followSpeed, 20);
    EXPECT_EQ(follower.onBeginningReached.count(), 1u);
    // Half the rope after 0.2 s means a reveal of 0.4 s; the tolerance absorbs frame steps.
    stepSeconds(0.2);
    EXPECT_NEAR(renderer.clipTo, 0.5f, 0.06f);
    stepSeconds(0.2);
    EXPECT_NEAR(renderer.clipTo, 1.0f, 1e-4f);
    // About 1.1 s have passed and the run takes 1 s, so the hide has roughly 0.1 s to finish.
    stepSeconds(0.7); // 20 units at 20 per second: the beginning
    EXPECT_FALSE(follower.follow);
    EXPECT_EQ(follower.onBeginningReached.count(), 0u);
    EXPECT_NEAR(renderer.clipTo, 0.0f, 1e-4f);
}

TEST_F(RopeTest, EachPressSubscribesOnceMoreAndEachArrivalRemovesOne) {
    press();
    stepSeconds(0.1);
    press(); // restarts the reveal from 0
    // The frame inside press has already moved the reveal slightly off 0.
    EXPECT_NEAR(renderer.clipTo, 0.0f, 0.06f);
    EXPECT_EQ(follower.onBeginningReached.count(), 2u);
    stepSeconds(1.2);
    // Two subscriptions were counted above, so 0 takes two removals.
    EXPECT_EQ(follower.onBeginningReached.count(), 0u);
    EXPECT_NEAR(renderer.clipTo, 0.0f, 1e-4f);
}

TEST_F(RopeTest, FollowingMovesOnlyTheLastPointAndRecalculateWritesThePointsBack) {
    rope.StartFollowing = true;
    hand.transform().setPosition({20, 5, 0});
    stepFrames(1);
    ASSERT_EQ(spline.points.size(), 3u);
    EXPECT_EQ(spline.points[0], Vec3(0, 0, 0));
    EXPECT_EQ(spline.points[1], Vec3(10, 0, 0));
    EXPECT_EQ(spline.points[2], Vec3(20, 5, 0));
    hand.transform().setPosition({25, 5, 0});
    stepFrames(1);
    EXPECT_EQ(spline.points[2], Vec3(25, 5, 0));

    // The end already stood at (25, 5, 0) when this frame read the points, so writing them back
    // changes nothing here.
    rope.Recaluate = true;
    stepFrames(1);
    EXPECT_FALSE(rope.StartFollowing);
    EXPECT_FALSE(rope.Recaluate);
    hand.transform().setPosition({30, 0, 0});
    stepFrames(1);
    EXPECT_EQ(spline.points[2], Vec3(25, 5, 0)); // no longer follows
}

TEST_F(RopeTest, RecalculateWritesBackThePointsAsLastReadNotTheFollowedEnd) {
    rope.StartFollowing = true;
    hand.transform().setPosition({20, 5, 0});
    stepFrames(1);
    // In one frame: the end follows the hand, then the points read before
    // that follow are written back, so the end returns to where it stood.
    hand.transform().setPosition({30, 0, 0});
    rope.Recaluate = true;
    stepFrames(1);
    ASSERT_EQ(spline.points.size(), 3u);
    EXPECT_EQ(spline.points[2], Vec3(20, 5, 0));
    EXPECT_EQ(spline.points[1], Vec3(10, 0, 0));
}

TEST_F(RopeTest, RecalculateBeforeAnyFollowWritesNothing) {
    // Two points, unlike the fixture's three, would reveal either a stale or an empty list being
    // written.
    spline.points = {{1, 1, 1}, {2, 2, 2}};
    rope.RecalculatePoints();
    EXPECT_EQ(spline.points, (std::vector<Vec3>{{1, 1, 1}, {2, 2, 2}}));
}

TEST_F(RopeTest, ScenesReachTheRopeByItsNames) {
    const TypeInfo* t = TypeRegistry::global().find("Rope");
    ASSERT_NE(t, nullptr);
    for (const char* f :
         {"follower", "computer", "_renderer", "StartFollowing", "Recaluate", "followerPosition"})
        EXPECT_NE(t->findField(f), nullptr) << f;
    for (const char* m : {"RecalculatePoints", "OnRopeBeginningReached"})
        EXPECT_NE(t->findMethod(m), nullptr) << m;
    // Both are looked up as methods that take a float.
    for (const char* m : {"OnRevealUpdate", "OnHideUpdate"})
        EXPECT_NE(t->findMethod(m, ArgKind::Float), nullptr) << m;
    EXPECT_NE(TypeRegistry::global().find("RopeInstance"), nullptr);
}

} // namespace
} // namespace tether::testing
