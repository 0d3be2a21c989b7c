/*
 * Tests the player's cable and the mechanisms that react to the hands. The base fixture builds a
 * chapter controller and a player whose left hand has a two-point line; the derived one adds a
 * mechanism with two trigger volumes. Moving the player into a volume lets physics report the
 * entry, which threads the cable through that pole, and the second pole also completes the
 * mechanism and starts its clip. Tests read the result from the line's points and the animation
 * player.
 */
#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "interaction/Key.h"
#include "interaction/OpenDoor_M.h"
#include "interaction/Pole.h"
#include "interaction/marketDoor.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/ClipTransition.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerShootController.h"
#include "support/EngineFixture.h"
#include "ui/GuidanceManager.h"

namespace tether {
namespace {

// A chapter controller whose player carries the two hands, the blue hand's
// root switched off and its cable two points long.
class HandsFixture : public testing::EngineFixture {
  protected:
    HandsFixture() {
        GameObject& controller = object("GameManager");
        // The controller stays off until its fields are filled and is switched on as the last
        // step, so that it does not start with the player or the spawn points unset.
        controller.setActive(false);
        auto& manager = controller.addComponent<GameManager>();
        manager.guideManager = &object("Guide").addComponent<GuidanceManager>();
        manager.SpwanPoints = {&object("Spawn").transform()};
        player = &object("Player");
        player->setTag("Player");
        player->transform().setPosition(Vec3(0, 0, -5));
        player->addComponent<BoxCollider>();
        // The player is moved by setting its position, so the body is kinematic and physics does
        // not push it about.
        player->addComponent<Rigidbody>().setIsKinematic(true);
        hands = &player->addComponent<PlayerShootController>();
        leftRoot = &object("LeftHand", player);
        leftRoot->setActive(false);
        line = &object("LeftLine").addComponent<LineRenderer>();
        line->positions = {Vec3(0), Vec3(0)};
        hands->Left.parent = leftRoot;
        hands->Left.Line = line;
        hands->Left.startPoint = &player->transform();
        hands->Left.movePoint = &object("Tip", player).transform();
        manager.Player = player;
        controller.setActive(true);
    }
    /// Teleports the player into the volume at `where`, then back out.
    void walkThrough(Vec3 where) {
        player->transform().setPosition(where);
        // Two frames inside let the entry be noticed, and two outside end the overlap, so that a
        // later visit counts as a new entry.
        stepFrames(2);
        player->transform().setPosition(Vec3(0, 0, -5));
        stepFrames(2);
    }
    GameObject* player = nullptr;
    PlayerShootController* hands = nullptr;
    GameObject* leftRoot = nullptr;
    LineRenderer* line = nullptr;
};

TEST_F(HandsFixture, TakingTheMarketHandShowsThePlayersBlueHand) {
    GameObject& o = object("MarketDoor");
    auto& door = o.addComponent<marketDoor>();
    door.animator = &o.addComponent<AnimationPlayer>();
    door.Key = &object("MarketKey");
    door.Hand = &object("BlueHand");
    stepFrames(1);
    // The test adds no Key to the hand itself; by the end of the first frame the market door has
    // to have put one there.
    Key* handKey = door.Hand->getComponent<Key>();
    ASSERT_NE(handKey, nullptr);
    handKey->DoAnimation();
    EXPECT_TRUE(leftRoot->activeSelf());
    EXPECT_FALSE(door.Hand->activeSelf());
    EXPECT_TRUE(door.Key->activeSelf()) << "the market key is another key";
}

class PoleMechanismTest : public HandsFixture {
  protected:
    PoleMechanismTest() {
        clip.length = 2;
        GameObject& o = object("Mechanism");
        // Built while switched off, like the controller, so that the poles, clip and key are in
        // place when the mechanism starts.
        o.setActive(false);
        mechanism = &o.addComponent<OpenDoor_M>();
        animator = &o.addComponent<AnimationPlayer>();
        mechanism->animator = animator;
        mechanism->huskBody = &clip;
        mechanism->Pole_1 = &pole("Pole1", Vec3(10, 0, 0));
        mechanism->Pole_2 = &pole("Pole2", Vec3(20, 0, 0));
        mechanism->keyObj = &object("Husk").addComponent<Key>();
        o.setActive(true);
        stepFrames(1);
    }
    // Makes only a trigger volume and the child that marks where the cable passes; no Pole
    // component is added here. For a pole at (10, 0, 0) the cable point is (10, 2, 0).
    GameObject& pole(const char* name, Vec3 at) {
        GameObject& p = object(name);
        p.transform().setPosition(at);
        p.addComponent<BoxCollider>().isTrigger = true;
        object("Point", &p).transform().setLocalPosition(Vec3(0, 2, 0));
        return p;
    }
    // Needs the child named Point to be still attached to the pole.
    Vec3 pointOf(GameObject& p) { return p.transform().find("Point")->position(); }
    ClipTransition clip;
    OpenDoor_M* mechanism = nullptr;
    AnimationPlayer* animator = nullptr;
};

TEST_F(PoleMechanismTest, TheCableRunsThroughBothPolesAndTheSecondOpensTheMechanism) {
    Key& husk = *mechanism->keyObj;
    EXPECT_EQ(husk.msg, "Get A Husk Body");
    mechanism->DoAnimation(); // not complete yet: nothing plays
    EXPECT_FALSE(animator->isPlaying(clip));

    walkThrough(Vec3(10, 0, 0));
    // The cable grows from two points to three: the start, the first pole and the hand. The second
    // pole makes it four, with the hand still last.
    ASSERT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->getPosition(1), pointOf(*mechanism->Pole_1));
    EXPECT_FALSE(mechanism->isActionComplete);

    walkThrough(Vec3(20, 0, 0));
    ASSERT_EQ(line->positionCount(), 4);
    EXPECT_EQ(line->getPosition(1), pointOf(*mechanism->Pole_1));
    EXPECT_EQ(line->getPosition(2), pointOf(*mechanism->Pole_2));
    EXPECT_EQ(line->getPosition(3), hands->Left.movePoint->position())
        << "the cable ends at the hand";
    EXPECT_TRUE(mechanism->isActionComplete);
    EXPECT_TRUE(animator->isPlaying(clip));
    EXPECT_TRUE(husk.gameObject().activeSelf()) << "the body does not gate the poles";

    // Entering the second pole again asks for one more point and does not
    // restart the playing clip.
    stepSeconds(1);
    // One second into a two-second clip. A restart would drop this value back towards zero, so a
    // higher one after the walk shows that the clip kept running.
    float before = animator->normalisedTime();
    walkThrough(Vec3(20, 0, 0));
    EXPECT_EQ(line->positionCount(), 5);
    EXPECT_GT(animator->normalisedTime(), before);

    husk.DoAnimation();
    EXPECT_FALSE(husk.gameObject().activeSelf());
}

TEST_F(PoleMechanismTest, ReachingTheSecondPoleFirstWritesNothingPastTheCable) {
    walkThrough(Vec3(20, 0, 0));
    // The cable still has two points, at indices 0 and 1, so there is no index 2 to write the
    // second pole's position to.
    EXPECT_TRUE(log.contains("Pole mechanism /Mechanism: cable has no point 2 yet"));
    EXPECT_EQ(line->positionCount(), 3) << "the extra point is still added";
    EXPECT_TRUE(mechanism->isActionComplete);
    EXPECT_TRUE(animator->isPlaying(clip));

    walkThrough(Vec3(10, 0, 0));
    // The first pole adds its own point, three becoming four, and still claims index 1 although it
    // was reached late.
    EXPECT_EQ(line->positionCount(), 4);
    EXPECT_EQ(line->getPosition(1), pointOf(*mechanism->Pole_1));
}

TEST_F(PoleMechanismTest, APoleWithoutItsPointIsNamedAndLeavesTheCableAlone) {
    // Detaches the marker, so the search below the pole finds nothing.
    mechanism->Pole_1->transform().find("Point")->setParent(nullptr);
    walkThrough(Vec3(10, 0, 0));
    EXPECT_TRUE(log.contains("Pole /Pole1 has no child \"Point\" for the cable"));
    // Index 1 is the hand's end of the two-point cable, so finding the hand there shows that the
    // pole did not overwrite it.
    EXPECT_EQ(line->getPosition(1), hands->Left.movePoint->position());
}

} // namespace
} // namespace tether
