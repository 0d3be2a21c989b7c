/*
 * Runs the engine for short stretches and checks two things: which contact hooks objects receive
 * and where ray casts find colliders. A test builds its objects, attaches a ContactCounter before
 * the contact can happen, moves or drops something, steps, then reads the counters or queries
 * Physics. Transforms written by code are mostly followed by a step before the result is read,
 * while adding colliders or switching them on and off is checked in the same frame. The later
 * tests cover static colliders, which have to be found again once code moves, resizes or replaces
 * them.
 */
#include <string_view>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tween.h"
#include "support/EngineFixture.h"

namespace tether::testing {
namespace {

using PhysicsTest = EngineFixture;

// Passing 0 to rfind limits the match to the start of the line, so this is a prefix test, and the
// rest of a message can change without breaking callers.
bool hasLineStarting(const LogCapture& log, const std::string& prefix) {
    for (auto& l : log.lines)
        if (l.text.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST_F(PhysicsTest, DroppedBodyComesToRestOnTheFloorAndReportsOneCollision) {
    BoxCollider& floor = makeBox(engine, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    floor.gameObject().setTag("ground");
    auto& floorHits = floor.gameObject().addComponent<ContactCounter>();
    Rigidbody& ball = makeBody(engine, "Ball", {0, 3, 0});
    auto& ballHits = ball.gameObject().addComponent<ContactCounter>();

    stepSeconds(4);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(ball.velocity()), 0.05f);
    EXPECT_EQ(ballHits.collisions, 1);
    EXPECT_EQ(floorHits.collisions, 1);
    EXPECT_EQ(ballHits.lastCollision.gameObject->tag(), "ground");
    // The collision names the other side's body: the floor has none, so the ball sees null, while
    // the floor sees the ball.
    EXPECT_EQ(ballHits.lastCollision.rigidbody, nullptr);
    EXPECT_EQ(floorHits.lastCollision.rigidbody, &ball);
    ASSERT_GT(ballHits.lastCollision.contactCount, 0u);
    EXPECT_NEAR(ballHits.lastCollision.contacts[0].point.y, 0.0f, 0.1f);
    EXPECT_GT(ballHits.lastCollision.contacts[0].normal.y, 0.9f); // away from the floor
}

TEST_F(PhysicsTest, TriggerMovedByCodeEntersEachColliderOnceWhileItStaysInside) {
    makeBox(engine, "Wall", {3, 0, 0}, {1, 1, 1});
    makeBox(engine, "Zone", {6, 0, 0}, {1, 1, 1}, true);
    BoxCollider& tip = makeBox(engine, "Tip", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
    auto& tipHits = tip.gameObject().addComponent<ContactCounter>();
    stepFrames(2);
    EXPECT_EQ(tipHits.triggers, 0); // static against static reports nothing

    // The tip cycles through x = 3.0 to 3.2 and is 0.1 wide on either side, so it stays within the
    // wall's 2.5 to 3.5. Sixty position writes must still add up to one enter, which fails if a
    // move drops the remembered overlap.
    for (int i = 0; i < 60; ++i) {
        tip.transform().setPosition({3.0f + 0.05f * static_cast<float>(i % 5), 0, 0});
        stepFrames(1);
    }
    EXPECT_EQ(tipHits.triggers, 1);
    // The zone spans 5.5 to 6.5, clear of the wall, so this jump ends one overlap and starts
    // another. It also shows that two triggers report each other.
    tip.transform().setPosition({6, 0, 0});
    stepFrames(5);
    EXPECT_EQ(tipHits.triggers, 2);
    EXPECT_EQ(tipHits.others, (std::vector<std::string>{"Wall", "Zone"}));
    tip.transform().setPosition({3, 0, 0});
    stepFrames(1);
    EXPECT_EQ(tipHits.triggers, 3); // leaving and coming back enters again
}

// The player starts at x = 5, outside the zone's -1 to 1, and one step records it there before it
// is placed inside. The zone's counter is disabled and must still be called, so disabling a
// component does not mute its contact hooks.
TEST_F(PhysicsTest, ContactsReachDisabledComponentsOfActiveObjectsAndBothSides) {
    BoxCollider& zone = makeBox(engine, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto& zoneHits = zone.gameObject().addComponent<ContactCounter>();
    zoneHits.setEnabled(false);
    CharacterController& player = makePlayer(engine, {5, 0, 0});
    auto& playerHits = player.gameObject().addComponent<ContactCounter>();
    stepFrames(1);
    player.transform().setPosition({0, 0, 0});
    stepFrames(3);
    EXPECT_EQ(zoneHits.triggers, 1);
    EXPECT_EQ(playerHits.triggers, 1);
    EXPECT_EQ(zoneHits.others, std::vector<std::string>{"Player"});
    EXPECT_EQ(playerHits.others, std::vector<std::string>{"Zone"});
}

// Takes whatever it enters, the way a hand picks up a key.
class Grabber : public Component {
  public:
    int grabbed = 0;
    // Switches the other object off from inside the hook, while the contacts of that step may
    // still be going out.
    void onTriggerEnter(Collider& other) override {
        ++grabbed;
        other.gameObject().setActive(false);
    }
};

// The hand at z = 0.1 reaches from -0.15 to 0.35, which covers both the key (-0.15 to 0.15) and
// the coin (0.05 to 0.35). Both enters therefore fall due together, and switching off the first
// object must not lose the second.
TEST_F(PhysicsTest, AHookThatSwitchesTheOtherObjectOffIsHarmless) {
    BoxCollider& key = makeBox(engine, "Key", {3, 0, 0}, {0.3f, 0.3f, 0.3f});
    BoxCollider& coin = makeBox(engine, "Coin", {3, 0, 0.2f}, {0.3f, 0.3f, 0.3f});
    BoxCollider& hand = makeBox(engine, "Hand", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    auto& grabber = hand.gameObject().addComponent<Grabber>();
    stepFrames(1);
    hand.transform().setPosition({3, 0, 0.1f}); // into both at once
    stepFrames(3);
    EXPECT_EQ(grabber.grabbed, 2);
    EXPECT_FALSE(key.gameObject().activeSelf());
    EXPECT_FALSE(coin.gameObject().activeSelf());
    // Switching the key off ended its overlap, so its return counts as a new enter although the
    // hand has not moved.
    key.gameObject().setActive(true); // put back where the hand still is
    stepFrames(2);
    EXPECT_EQ(grabber.grabbed, 3);
}

// Both shapes have radius 0.5, so they touch once the centres are 1 apart, near i = 20. The
// monster ends at x = -0.9, still closer than 1, so the contact lasts to the final frame and must
// be reported a single time to either side.
TEST_F(PhysicsTest, KinematicBodyTouchingTheControllerReportsACollisionToBoth) {
    CharacterController& player = makePlayer(engine, {0, 1, 0});
    auto& playerHits = player.gameObject().addComponent<ContactCounter>();
    Rigidbody& monster = makeBody(engine, "Monster", {3, 1, 0}, 0.5f, true);
    auto& monsterHits = monster.gameObject().addComponent<ContactCounter>();
    for (int i = 0; i < 40; ++i) {
        monster.transform().setPosition({3.0f - 0.1f * static_cast<float>(i), 1, 0});
        stepFrames(1);
    }
    EXPECT_EQ(monsterHits.collisions, 1);
    EXPECT_EQ(playerHits.collisions, 1);
    EXPECT_EQ(monsterHits.lastCollision.gameObject->tag(), "Player");
}

TEST_F(PhysicsTest, ColliderFollowsAParentThatCodeMoves) {
    GameObject& car = object("Car");
    BoxCollider& floor = makeBox(engine, "Floor", {0, 0, 0}, {4, 0.2f, 4}, false, &car.transform());
    stepFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f);
    // Just the parent's transform is written. The floor's top sits 0.1 above the car, so the ray
    // must now hit at -6.5 + 0.1 = -6.4.
    car.transform().setPosition({0, -6.5f, 0});
    stepFrames(1);
    ASSERT_TRUE(Physics::raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &floor);
    EXPECT_NEAR(hit.point.y, -6.4f, 1e-3f);
}

TEST_F(PhysicsTest, ElevatorFloorMovedByATweenCarriesARestingBody) {
    BoxCollider& floor = makeBox(engine, "Floor", {0, -0.1f, 0}, {4, 0.2f, 4});
    Rigidbody& crate = makeBody(engine, "Crate", {0, 0.5f, 0});
    stepSeconds(0.5);
    // The floor's centre travels from -0.1 to 3.9, so its top ends at 4.0 and the crate, a sphere
    // of radius 0.5, should rest at 4.5. The last wait runs half a second past the tween to let it
    // settle.
    Tweens::moveY(floor.transform(), 3.9f, 2);
    stepSeconds(1);
    RaycastHit hit;
    // The slanted ray starts beyond the floor's edge at x = 2. By y = 2 it has dropped 18 and
    // moved 1.8 sideways to x = 0.7, which is on the floor but outside the crate's radius of 0.5.
    ASSERT_TRUE(Physics::raycast({2.5f, 20, 0}, {-1, -10, 0}, hit, 100, {},
                                 QueryTriggers::Ignore)); // past the crate, onto the floor
    EXPECT_EQ(hit.collider, &floor);
    EXPECT_NEAR(hit.point.y, 2.0f, 0.1f); // half way up
    stepSeconds(1.5);
    EXPECT_NEAR(crate.transform().position().y, 4.5f, 0.05f);
}

// The front faces lie half a unit before the centres: Zone at 0.5, Near at 2.5 and Far at 7.5. The
// cases vary reach, mask and trigger handling so that a different box, or none, comes first.
TEST_F(PhysicsTest, RayCastsFindTheNearestColliderWithinDistanceOnTheMaskedLayers) {
    const int interactable = Layers::nameToLayer("Interactable");
    BoxCollider& near = makeBox(engine, "Near", {0, 0, 3}, {1, 1, 1});
    BoxCollider& far = makeBox(engine, "Far", {0, 0, 8}, {1, 1, 1});
    far.gameObject().setLayer(interactable);
    makeBox(engine, "Zone", {0, 0, 1}, {1, 1, 1}, true);
    stepFrames(1);

    const LayerMask all{};
    const LayerMask onlyInteractable = Layers::mask({"Interactable"});
    struct Case {
        const char* what;
        float maxDistance;
        LayerMask mask;
        QueryTriggers triggers;
        const char* expected; // nullptr: a miss
        float distance;
    } cases[] = {
        {"trigger first by default", 100, all, QueryTriggers::UseGlobal, "Zone", 0.5f},
        {"triggers ignored", 100, all, QueryTriggers::Ignore, "Near", 2.5f},
        {"masked-out near box", 100, onlyInteractable, QueryTriggers::Ignore, "Far", 7.5f},
        {"beyond its distance", 5, onlyInteractable, QueryTriggers::Ignore, nullptr, 0},
        {"short of everything", 0.4f, all, QueryTriggers::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction has length 2 on purpose: distances must still come out in world units, so
        // Zone is expected at 0.5 and not 0.25.
        const bool got =
            Physics::raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(got, c.expected != nullptr) << c.what;
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f) << c.what;
    }
    // This call leaves the trigger argument at its default, so the global switch decides: Zone is
    // skipped and Near answers.
    Physics::setQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &near);
}

// The origin lies inside both the player and the crate, which reaches to z = 2. Neither may be
// reported, not even where the ray leaves them, so the first hit is the door's front face at 6 -
// 0.1 = 5.9.
TEST_F(PhysicsTest, RayCastsDoNotHitCollidersAroundTheirOrigin) {
    makePlayer(engine, {0, 1, 0}); // a camera inside the player's capsule
    makeBox(engine, "Crate", {0, 1, 0}, {4, 4, 4});
    makeBox(engine, "Door", {0, 1, 6}, {2, 2, 0.2f});
    stepFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 1.6f, 0}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider->gameObject().name(), "Door");
    EXPECT_NEAR(hit.distance, 5.9f, 1e-3f);
}

TEST_F(PhysicsTest, ChildCollidersReportTheirBodyAndReachTheBodysObject) {
    makeBox(engine, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& crate = object("Crate");
    crate.setActive(false);
    crate.transform().setPosition({0, 6, 0});
    auto& body = crate.addComponent<Rigidbody>(); // listed before its collider
    crate.addComponent<BoxCollider>();
    auto& crateHits = crate.addComponent<ContactCounter>();
    crate.setActive(true);
    BoxCollider& handle =
        makeBox(engine, "Handle", {0, 6, 0.7f}, {0.2f, 0.2f, 0.2f}, true, &crate.transform());
    auto& handleHits = handle.gameObject().addComponent<ContactCounter>();
    // The handle has no Rigidbody of its own, so this one was found on its parent, and it is known
    // before the first step.
    EXPECT_EQ(handle.attachedRigidbody(), &body);
    stepSeconds(1.5);
    EXPECT_LT(crate.transform().position().y, 1.0f); // fell through the trigger
    EXPECT_NEAR(handle.transform().position().z, 0.7f, 1e-3f);
    EXPECT_EQ(handleHits.triggers, 1);
    // The body's object hears its own collider's enter and its handle's.
    EXPECT_EQ(crateHits.triggers, 2);
}

// The queries after the enabled and active switches run without a step in between, so a collider
// must join or leave the world at once, not at the next sync.
TEST_F(PhysicsTest, DisabledOrInactiveCollidersLeaveTheWorld) {
    BoxCollider& box = makeBox(engine, "Box", {0, 0, 3}, {1, 1, 1});
    stepFrames(1);
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    box.setEnabled(false);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    box.setEnabled(true);
    box.gameObject().setActive(false);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    box.gameObject().setActive(true);
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    engine.destroy(box.gameObject());
    stepFrames(1);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    // A count of zero shows that the entry itself is gone, not merely passed over by queries.
    EXPECT_EQ(PhysicsWorld::of(engine).colliderCount(), 0u);
}

// No step separates the switch to dynamic from the impulse, so the body must accept forces
// immediately. An impulse of 4 on a mass of 1 gives 4 units per second, or 2 units in half a
// second. Gravity is off so that y stays put.
TEST_F(PhysicsTest, KinematicBodyMadeDynamicTakesAnImpulseAtOnce) {
    Rigidbody& shard = makeBody(engine, "Shard", {0, 5, 0}, 0.2f, true);
    shard.setUseGravity(false);
    stepFrames(5);
    EXPECT_FLOAT_EQ(shard.transform().position().y, 5.0f);
    shard.setIsKinematic(false);
    shard.addForce({4, 0, 0}, ForceMode::Impulse);
    stepSeconds(0.5);
    EXPECT_NEAR(shard.transform().position().x, 2.0f, 0.1f); // 4 units/s for half a second
    EXPECT_NEAR(shard.transform().position().y, 5.0f, 1e-3f);
}

// The values are set while the objects are inactive, so activation is what meets them. Each bad
// value must be logged under the object's path and field, and the objects must go on working with
// a usable substitute: the crate's top at 3 + 0.5 = 3.5 shows a size of 1.
TEST_F(PhysicsTest, BadColliderValuesAreReportedAtCreationAndDoNotCrash) {
    makeBox(engine, "Crate", {0, 3, 0}, {-1, 1, 1});
    GameObject& o = object("Lump");
    o.setActive(false);
    o.addComponent<SphereCollider>().radius = -0.5f;
    auto& capsule = o.addComponent<CapsuleCollider>();
    capsule.height = -2;
    auto& rb = o.addComponent<Rigidbody>();
    rb.setMass(0);
    o.setActive(true);
    stepFrames(3);
    EXPECT_TRUE(hasLineStarting(log, "/Crate: BoxCollider.size: a size is negative"));
    EXPECT_TRUE(hasLineStarting(log, "/Lump: SphereCollider.radius: negative radius"));
    EXPECT_TRUE(hasLineStarting(log, "/Lump: CapsuleCollider.height: negative height"));
    EXPECT_TRUE(hasLineStarting(log, "/Lump: Rigidbody.mass: a dynamic body needs a mass above 0"));
    EXPECT_LT(o.transform().position().y, 0.0f); // it falls like a body of mass 1
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f); // the crate is a unit box
}

// Colliders that never move are left alone by the fixed step; however code
// then moves them, directly or through a parent, ray casts find them where
// they now are, and a moved one counts as static no more.
TEST_F(PhysicsTest, CollidersThatCodeMovesAfterLongRestAreFoundWhereTheyNowAre) {
    struct Case {
        const char* what;
        void (*move)(Engine& e, GameObject& crate, GameObject& stand);
    } cases[] = {
        {"moved directly",
         [](Engine&, GameObject& crate, GameObject&) {
             crate.transform().setPosition({5, 1, 0});
         }},
        {"its parent moved",
         [](Engine&, GameObject&, GameObject& stand) {
             stand.transform().setPosition({5, 0, 0});
         }},
        {"moved twice in a frame",
         [](Engine&, GameObject& crate, GameObject&) {
             crate.transform().setPosition({9, 1, 0});
             crate.transform().setPosition({5, 1, 0});
         }},
        {"moved while switched off",
         [](Engine&, GameObject& crate, GameObject&) {
             crate.setActive(false);
             crate.transform().setPosition({5, 1, 0});
             crate.setActive(true);
         }},
        {"put under a moved object",
         [](Engine& e, GameObject& crate, GameObject&) {
             GameObject& cart = e.createObject("Cart");
             // Cart and Stand both sit at the origin, so the crate keeps its place at (0, 1, 0)
             // when it changes parent. Moving the cart afterwards is what takes it to x = 5.
             crate.transform().setParent(&cart.transform());
             cart.transform().setPosition({5, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        // A fresh engine per case keeps one case's moved crate or extra cart out of the next. The
        // 100 frames of 0.02 give the crate two seconds at rest, so it is static before it is
        // moved.
        Engine e;
        GameObject& stand = e.createObject("Stand");
        BoxCollider& crate = makeBox(e, "Crate", {0, 1, 0}, {1, 1, 1}, false, &stand.transform());
        e.stepFrames(100, 0.02);
        ASSERT_TRUE(crate.isStatic()) << c.what;
        c.move(e, crate.gameObject(), stand);
        e.step(0.02);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({5, 10, 0}, {0, -1, 0}, hit)) << c.what;
        EXPECT_EQ(hit.collider, &crate) << c.what;
        EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f) << c.what;
        EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0})) << c.what << ": not where it was";
        // Switched back on, it joins the world afresh where it now is.
        const bool rejoined = std::string_view(c.what) == "moved while switched off";
        EXPECT_EQ(crate.isStatic(), rejoined) << c.what;
    }
}

// A collider added to an object that was moved earlier in the same frame is
// still followed when the object moves again before the next step.
TEST_F(PhysicsTest, ColliderAddedAfterItsObjectMovedFollowsItsNextMove) {
    // This step clears earlier changes, so both moves and the new collider fall into one frame.
    // The second move must be noticed although the object was already marked as moved before the
    // collider existed.
    stepFrames(1);
    GameObject& lamp = object("Lamp");
    lamp.transform().setPosition({1, 0, 0});
    lamp.addComponent<BoxCollider>();
    lamp.transform().setPosition({5, 0, 0});
    stepFrames(1);
    EXPECT_TRUE(Physics::raycast({5, 10, 0}, {0, -1, 0}));
    EXPECT_FALSE(Physics::raycast({1, 10, 0}, {0, -1, 0}));
}

// A static collider's size or trigger flag written from outside (a
// scenario's set step, tools) takes effect at the next step.
TEST_F(PhysicsTest, SettingsOfAStaticColliderWrittenFromOutsideTakeEffect) {
    BoxCollider& wall = makeBox(engine, "Wall", {0, 0, 5}, {1, 1, 1});
    stepFrames(50);
    EXPECT_FALSE(Physics::raycast({3, 0, 0}, {0, 0, 1}));
    wall.size = {8, 1, 1};
    // The fields are plain members, so assigning them tells nobody; this call announces the
    // change. The wall then spans x = -4 to 4 and blocks the ray at x = 3, which passed the old
    // width of 1.
    wall.fieldsChanged();
    stepFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &wall);
    wall.isTrigger = true;
    wall.fieldsChanged();
    stepFrames(1);
    EXPECT_FALSE(Physics::raycast({3, 0, 0}, {0, 0, 1}, hit, 100, {}, QueryTriggers::Ignore));
}

// A level's floor arrives as hundreds of static tiles at once (a load, a
// chapter switched on). They join the world together, yet every query and
// step sees exactly the tiles there are, from the frame they were added.
TEST_F(PhysicsTest, StaticTilesAddedTogetherAreSeenAtOnceAndAfterward) {
    // Lays tiles in rows of 20 with their tops at y = 0: tile 105 lands at (5, -0.5, 5). The
    // integer division picks the row.
    auto tileAt = [](int i) { return Vec3(float(i % 20), -0.5f, float(i / 20)); };
    auto hitsTile = [](Vec3 at) {
        RaycastHit hit;
        return Physics::raycast(at + Vec3(0, 10, 0), {0, -1, 0}, hit) ? hit.collider : nullptr;
    };
    stepFrames(1);
    EXPECT_EQ(hitsTile({40, 0, 0}), nullptr); // this frame is synced already
    std::vector<BoxCollider*> tiles;
    for (int i = 0; i < 400; ++i)
        tiles.push_back(&makeBox(engine, "Tile", tileAt(i), {1, 1, 1}));
    // No step has run since the tiles were added, so the query itself has to see them.
    EXPECT_EQ(hitsTile(tileAt(0)), tiles[0]);
    EXPECT_EQ(hitsTile(tileAt(399)), tiles[399]);

    // Some leave again before the next step; the rest stay.
    tiles[210]->gameObject().setActive(false);
    engine.destroyImmediate(tiles[211]->gameObject());
    // Samples every thirteenth tile, among them 208 and 221 on either side of the gap, to show
    // that the removals left the rest in place.
    for (int i = 0; i < 400; i += 13) {
        if (i == 210 || i == 211) continue;
        EXPECT_EQ(hitsTile(tileAt(i)), tiles[i]) << i;
    }
    EXPECT_EQ(hitsTile(tileAt(210)), nullptr);
    EXPECT_EQ(hitsTile(tileAt(211)), nullptr);

    // A ball dropped on them lands once and rests.
    Rigidbody& ball = makeBody(engine, "Ball", tileAt(105) + Vec3(0, 3, 0));
    auto& hits = ball.gameObject().addComponent<ContactCounter>();
    stepSeconds(3);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(hits.collisions, 1);

    // A second batch joins the first; a tile that code moves is found where it now is.
    std::vector<BoxCollider*> more;
    for (int i = 400; i < 600; ++i)
        more.push_back(&makeBox(engine, "Tile", tileAt(i), {1, 1, 1}));
    // This spot lies outside the grid, so a hit there can come from no other tile. Tile 8 must
    // stay static, since moving one tile may not affect its neighbours.
    tiles[7]->transform().setPosition({-5, -0.5f, -5});
    stepFrames(1);
    EXPECT_EQ(hitsTile(tileAt(599)), more.back());
    EXPECT_EQ(hitsTile({-5, 0, -5}), tiles[7]);
    EXPECT_EQ(hitsTile(tileAt(7)), nullptr);
    EXPECT_FALSE(tiles[7]->isStatic());
    EXPECT_TRUE(tiles[8]->isStatic());
}

} // namespace
} // namespace tether::testing
