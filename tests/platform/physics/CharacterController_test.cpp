/*
 * Drives a capsule character among boxes and checks where it ends up, which collision flags its
 * moves return and which contacts its object is told of. The walk helper pairs each move with one
 * engine frame, so the distance asked for is velocity * 0.02 * steps. Contacts gather in a
 * ContactCounter that a test adds to the player before walking.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

namespace tether::testing {
namespace {

// A player driven the way the game's movement drives it: one move per fixed
// step, walking at `speed` along `dir` with a downward pull.
class ControllerTest : public EngineFixture {
  protected:
    ControllerTest() {
        // The floor's top is at y = 0, so a player of height 2 stands with its centre near y = 1.
        makeBox(engine, "Floor", {0, -0.5f, 0}, {40, 1, 40});
        makeBox(engine, "Wall", {5.5f, 1, 0}, {1, 4, 40}); // its face at x = 5
    }
    uint32_t walk(CharacterController& cc, Vec3 velocity, int steps) {
        uint32_t flags = 0;
        for (int i = 0; i < steps; ++i) {
            // Each move overwrites the flags, so the caller gets those of the last step only, and
            // 0 when there are no steps.
            flags = cc.move(velocity * 0.02f);
            stepFrames(1);
        }
        return flags;
    }
};

TEST_F(ControllerTest, FallsLandsAndReportsGrounded) {
    CharacterController& cc = makePlayer(engine, {0, 3, 0});
    EXPECT_FALSE(cc.isGrounded());
    // 40 steps of 0.2 ask for 8 units down where only 2 are free, so the last move is made on the
    // floor.
    uint32_t flags = walk(cc, {0, -10, 0}, 40);
    EXPECT_EQ(flags, CollisionBelow);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(cc.velocity().y, 0.0f, 0.6f);
}

TEST_F(ControllerTest, WalksOnTheFloorStopsAtTheWallAndSlidesAlongIt) {
    CharacterController& cc = makePlayer(engine, {0, 1.01f, 0});
    auto& hits = cc.gameObject().addComponent<ContactCounter>();
    // The slight downward pull presses the player to the floor, so it counts as grounded while
    // walking.
    walk(cc, {5, -1, 0}, 25); // 2.5 units toward the wall
    EXPECT_NEAR(cc.transform().position().x, 2.5f, 0.02f);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.velocity().x, 5.0f, 0.05f);

    // Another 50 steps ask for 5 units, to x = 7.5, so the wall has to cut the walk short.
    const uint32_t flags = walk(cc, {5, -1, 0}, 50);
    EXPECT_EQ(flags, CollisionSides | CollisionBelow);
    EXPECT_NEAR(cc.transform().position().x, 4.5f, 0.03f); // radius 0.5 from the face
    ASSERT_NE(hits.hitNames.size(), 0u);
    EXPECT_EQ(hits.wallHit.gameObject->name(), "Wall");
    EXPECT_NEAR(hits.wallHit.normal.x, -1.0f, 0.05f);
    EXPECT_EQ(hits.wallHit.controller, &cc);

    // Pushing diagonally into the wall keeps the part along it.
    walk(cc, {5, -1, 5}, 20);
    EXPECT_NEAR(cc.transform().position().x, 4.5f, 0.03f);
    // The part along the wall is kept in full: 5 * 0.02 * 20 = 2.
    EXPECT_NEAR(cc.transform().position().z, 2.0f, 0.05f);
    EXPECT_NEAR(cc.transform().position().y, 1.0f, 0.03f);
}

TEST_F(ControllerTest, JumpingIntoTheCeilingReportsAboveOnly) {
    makeBox(engine, "Ceiling", {0, 3, 0}, {4, 1, 4}); // underside at 2.5
    CharacterController& cc = makePlayer(engine, {0, 1.01f, 0});
    auto& seen = cc.gameObject().addComponent<ContactCounter>();
    // 30 steps of 0.1 ask for 3 units up, but the head, 1 above the centre, has only about 0.5 of
    // room.
    const uint32_t flags = walk(cc, {0, 5, 0}, 30);
    EXPECT_EQ(flags, CollisionAbove);
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().y, 1.5f, 0.02f); // the head at the underside
    ASSERT_FALSE(seen.hitNames.empty());
    EXPECT_EQ(seen.hitNames.back(), "Ceiling");
    EXPECT_NEAR(seen.lastHit.normal.y, -1.0f, 0.05f);
    EXPECT_EQ(walk(cc, {0, -10, 0}, 20), CollisionBelow);
}

TEST_F(ControllerTest, StepsOntoLowLedgesButNotTallOnes) {
    makeBox(engine, "Kerb", {-3, 0.1f, 0}, {2, 0.2f, 2}); // top at 0.2
    makeBox(engine, "Crate", {3, 0.5f, -3}, {2, 1, 2});   // top at 1.0
    CharacterController& cc = makePlayer(engine, {0, 1.01f, 0});
    // Two steps of pull settle the player on the floor before it walks at the ledge.
    walk(cc, {0, -1, 0}, 2);
    walk(cc, {-5, -1, 0}, 30);
    // The kerb's top at 0.2 lifts the centre from 1.01 to 1.21, and the climb must not shorten the
    // walk of 30 * 0.1 = 3.
    EXPECT_NEAR(cc.transform().position().y, 1.21f, 0.02f);
    EXPECT_NEAR(cc.transform().position().x, -3.0f, 0.02f);

    CharacterController& other = makePlayer(engine, {3, 1.01f, 0});
    walk(other, {0, -1, 0}, 2);
    walk(other, {0, -1, -5}, 20);
    EXPECT_NEAR(other.transform().position().y, 1.01f, 0.02f);
    // The crate's near face is at z = -3 + 1 = -2, and the radius of 0.5 keeps the centre at -1.5.
    EXPECT_NEAR(other.transform().position().z, -1.5f, 0.03f);
}

TEST_F(ControllerTest, PassesThroughTriggersAndReportsThem) {
    makeBox(engine, "Zone", {2, 1, 0}, {1, 2, 1}, true);
    CharacterController& cc = makePlayer(engine, {0, 1.01f, 0});
    auto& seen = cc.gameObject().addComponent<ContactCounter>();
    walk(cc, {5, -1, 0}, 20);
    EXPECT_NEAR(cc.transform().position().x, 2.0f, 0.02f);
    // The 20 steps end in the middle of the zone; several moves are made inside it, yet the count
    // is 1.
    EXPECT_EQ(seen.triggers, 1);
}

TEST_F(ControllerTest, CrouchingShrinksTheCapsuleAndStandingUpRestoresIt) {
    makeBox(engine, "Beam", {-3, 1.75f, 0}, {1, 0.5f, 4}); // underside at 1.5
    CharacterController& cc = makePlayer(engine, {0, 1.01f, 0});
    cc.center = {0, 0, 0};
    walk(cc, {-5, -1, 0}, 25);
    // The beam's near face is at x = -3 + 0.5 = -2.5, and the radius of 0.5 keeps the centre at
    // -2.
    EXPECT_NEAR(cc.transform().position().x, -2.0f, 0.03f); // the beam stops the head

    // The capsule shrinks about its centre, so the feet rise half a unit off the floor and the
    // player has to fall from about 1 to 0.5 before it walks on.
    cc.height = 1.0f;
    cc.radius = 0.2f;
    walk(cc, {0, -10, 0}, 10);
    EXPECT_NEAR(cc.transform().position().y, 0.5f, 0.03f);
    walk(cc, {-5, -1, 0}, 15);
    EXPECT_NEAR(cc.transform().position().x, -3.5f, 0.03f); // under the beam

    // Growing about the centre puts the feet at 0.5 - 1 = -0.5, inside the floor; the moves that
    // follow have to bring the player back up to standing height.
    cc.height = 2.0f;
    cc.radius = 0.5f;
    walk(cc, {-5, -1, 0}, 20);
    EXPECT_LT(cc.transform().position().x, -4.5f);
    EXPECT_NEAR(cc.transform().position().y, 1.01f, 0.03f);
}

TEST_F(ControllerTest, HitsCarryTheBodyTheGameCanPush) {
    Rigidbody& crate = makeBody(engine, "Ball", {2, 0.5f, 0});
    stepFrames(5);
    CharacterController& cc = makePlayer(engine, {0, 1.01f, 0});
    auto& seen = cc.gameObject().addComponent<ContactCounter>();
    walk(cc, {5, -1, 0}, 10);
    ASSERT_GT(seen.controllerHits, 0);
    // Each move also presses down, so the last contact may be the floor and not the ball.
    EXPECT_TRUE(seen.lastHit.rigidbody == &crate || seen.lastHit.gameObject->name() == "Floor");
    bool sawBall = false;
    // Looks after every single move, because a later contact replaces lastHit.
    for (int i = 0; i < 10 && !sawBall; ++i) {
        cc.move({0.1f, -0.02f, 0});
        sawBall = seen.lastHit.rigidbody == &crate;
        stepFrames(1);
    }
    EXPECT_TRUE(sawBall);
    // The direction has unit length: 0.1 / sqrt(0.1 * 0.1 + 0.02 * 0.02) is about 0.98.
    EXPECT_NEAR(seen.lastHit.moveDirection.x, 0.98f, 0.02f);
}

} // namespace
} // namespace tether::testing
