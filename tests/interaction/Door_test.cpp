/*
 * Checks when doors count as open, what they write in the message box and how many callbacks they
 * leave on its button. The tests call the door directly and step time, so each point in the clip
 * follows from the steps before it. The market door tests add two keys and a glass with hidden
 * shards, and run one frame so that the door has set up its keys before a test uses them. Taking
 * the market key decides whether the door asks for a key or can be opened.
 */
#include <gtest/gtest.h>

#include "interaction/Door.h"
#include "interaction/Key.h"
#include "interaction/MessageBoxFixture.h"
#include "interaction/marketDoor.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/ClipTransition.h"
#include "platform/core/Layers.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace tether {
namespace {

class DoorTest : public testing::MessageBoxFixture {
  protected:
    DoorTest() {
        // With a length of one second, elapsed seconds equal the normalised time. The fade lets a
        // test tell a faded start, with a weight below 1, from an immediate one.
        clip.length = 1.0f;
        clip.fadeDuration = 0.25f;
    }
    ClipTransition clip;
};

TEST_F(DoorTest, DoorOpensThreeQuartersIntoItsClipAndIsNotRestartedWhilePlaying) {
    GameObject& o = object("Door");
    auto& animator = o.addComponent<AnimationPlayer>();
    auto& door = o.addComponent<Door>();
    door.animator = &animator;
    door.doorAnimation = &clip;
    door.msg = "Locked door";
    stepFrames(1);

    door.ShowMessage(ui);
    door.ButtonClick(ui);
    door.ButtonClick(ui);
    EXPECT_EQ(detail->text, "Locked door");
    EXPECT_EQ(clicker->onClick.listenerCount(), 2u) << "doors add without clearing";

    door.DoAnimation();
    stepFrames(1);
    EXPECT_LT(animator.state(clip)->weight(), 1.0f) << "the door's transition fades in";
    // With the frame before it this puts the clip at about 0.5. After the second call it reaches
    // about 0.7, short of the 0.75 mark, and then 0.8, past it. A restart at the second call would
    // leave it near 0.3.
    stepSeconds(0.48);
    door.DoAnimation(); // still playing: goes on from where it is
    stepSeconds(0.2);
    EXPECT_FALSE(door.isActionComplete);
    stepSeconds(0.1);
    EXPECT_TRUE(door.isActionComplete);
    EXPECT_NEAR(animator.normalisedTime(), 0.8f, 0.03f);

    // Clearing the text keeps the earlier message from being taken for a new one. The count
    // staying at 2 shows that an open door adds no callback either.
    detail->text = "";
    door.ShowMessage(ui);
    door.ButtonClick(ui);
    EXPECT_EQ(detail->text, "") << "an open door shows nothing";
    EXPECT_EQ(clicker->onClick.listenerCount(), 2u);
}

class MarketDoorTest : public DoorTest {
  protected:
    MarketDoorTest() {
        GameObject& o = object("MarketDoor");
        auto& animator = o.addComponent<AnimationPlayer>();
        door = &o.addComponent<marketDoor>();
        door->animator = &animator;
        door->doorAnimation = &clip;
        door->Key = &object("MarketKey");
        door->Hand = &object("BlueHand");
        GameObject& glass = object("Glass");
        door->Glass = &glass;
        // The whole pane is a child beside the shards; the burst switches it off and shows them
        // instead.
        pane = &object("@Glass (single mesh)", &glass);
        for (const char* name : {"Shard1", "Shard2"}) {
            GameObject& shard = object(name, &glass);
            shard.addComponent<BoxCollider>().size = Vec3(0.2f);
            auto& renderer = shard.addComponent<MeshRenderer>();
            // Shards start unseen and kinematic, so the burst has to change both states for a test
            // to pass.
            renderer.setEnabled(false);
            auto& body = shard.addComponent<Rigidbody>();
            body.setIsKinematic(true);
            shards.push_back(&body);
        }
        // The keys are created as bare objects and get their Key component from the door in this
        // frame, so the lookups below must come after it.
        stepFrames(1);
        marketKey = door->Key->getComponent<Key>();
        handKey = door->Hand->getComponent<Key>();
    }
    // Stands for one look at the door: the message first, then the button. Calling it twice on a
    // door that can be opened leaves two callbacks.
    void focus() {
        door->ShowMessage(ui);
        door->ButtonClick(ui);
    }
    marketDoor* door = nullptr;
    GameObject* pane = nullptr;
    std::vector<Rigidbody*> shards;
    Key* marketKey = nullptr;
    Key* handKey = nullptr;
};

TEST_F(MarketDoorTest, AddsItsKeysWhichBecomeOrdinaryInteractables) {
    ASSERT_NE(marketKey, nullptr);
    ASSERT_NE(handKey, nullptr);
    EXPECT_EQ(marketKey->msg, "Get a Key Market");
    EXPECT_EQ(handKey->msg, "Get Bule Hand");
    int interactable = Layers::nameToLayer("Interactable");
    EXPECT_EQ(door->gameObject().layer(), interactable);
    EXPECT_EQ(marketKey->gameObject().layer(), interactable);
    EXPECT_EQ(handKey->gameObject().layer(), interactable);

    marketKey->DoAnimation();
    EXPECT_FALSE(marketKey->gameObject().activeSelf()) << "the taken key leaves the market";
}

TEST_F(MarketDoorTest, NeedAKeyHidesThreeSecondsAfterItWasFirstShown) {
    focus();
    EXPECT_EQ(detail->text, "Need a Key");
    EXPECT_EQ(clicker->onClick.listenerCount(), 0u);
    // The hide is due at 3 s. The second look comes at 2 s, the box is still full at 2.98 s and
    // gone by 3.58 s; a hide scheduled afresh would have kept it until 5 s.
    stepSeconds(2.0);
    focus(); // the hide already pending is not scheduled again
    stepSeconds(0.98);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    stepSeconds(0.6);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    stepSeconds(3.0);
    EXPECT_FALSE(door->isInvoking("ResetMessage"));
}

TEST_F(MarketDoorTest, WithTheKeyTheButtonOpensTheDoorAndBurstsTheGlassOnce) {
    marketKey->DoAnimation();
    focus();
    focus(); // two open callbacks; the second finds the clip playing
    EXPECT_EQ(detail->text, "Open Door");
    EXPECT_EQ(clicker->onClick.listenerCount(), 2u);
    stepSeconds(0.6);

    // The press runs both callbacks. The weight is already 1 here, although the clip has a fade of
    // 0.25 s.
    pressBoxButton();
    EXPECT_FLOAT_EQ(door->animator->state(clip)->weight(), 1.0f)
        << "the bare clip takes over at once";
    EXPECT_FALSE(pane->activeSelf());
    for (Rigidbody* shard : shards) {
        EXPECT_FALSE(shard->isKinematic());
        EXPECT_TRUE(shard->getComponent<MeshRenderer>()->enabled());
    }
    EXPECT_FALSE(door->isActionComplete) << "completion waits for the clip";
    stepSeconds(0.6);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f) << "the press hides the box";

    // While the clip plays a further action bursts nothing.
    shards[0]->setIsKinematic(true);
    // The clip is at about 0.6, so it is still playing. The shard made kinematic again serves as a
    // probe, because a second burst would release it.
    door->DoAnimation();
    EXPECT_TRUE(shards[0]->isKinematic());

    // Brings the clip to about 0.9, past the three-quarter mark.
    stepSeconds(0.3);
    EXPECT_TRUE(door->isActionComplete);
    detail->text = "";
    focus();
    EXPECT_EQ(detail->text, "") << "the open door shows nothing and arms nothing";
    EXPECT_EQ(clicker->onClick.listenerCount(), 2u);
}

TEST_F(MarketDoorTest, EachShardIsPushedAlongItsOwnRightAxisWithItsOwnDraw) {
    // Turned a quarter about y, the first shard's right axis is -z; the
    // second stays unturned (+x). Mass 2 shows the push is an impulse.
    shards[0]->transform().setEulerAngles(Vec3(0, 90, 0));
    for (Rigidbody* shard : shards) {
        // Without gravity the push is the only thing that gives a shard speed.
        shard->setUseGravity(false);
        shard->setMass(2.0f);
    }
    marketKey->DoAnimation();
    door->DoAnimation();
    std::vector<float> speeds;
    for (Rigidbody* shard : shards) {
        Vec3 v = shard->velocity();
        float along = glm::dot(v, shard->transform().right());
        // Taking away the part along the right axis leaves the sideways part, which must be zero.
        EXPECT_NEAR(glm::length(v - along * shard->transform().right()), 0.0f, 1e-4f);
        // Speed times mass gives back the impulse, which must lie between 3 and 7; at mass 2 that
        // is a speed of 1.5 to 3.5. The lower bound also rules out a push to the left, as the
        // product would be negative.
        EXPECT_GE(along * shard->mass(), 3.0f - 1e-4f);
        EXPECT_LE(along * shard->mass(), 7.0f + 1e-4f);
        speeds.push_back(along);
    }
    EXPECT_NE(speeds[0], speeds[1]) << "every shard draws its own factor";
}

} // namespace
} // namespace tether
