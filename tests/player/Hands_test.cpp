/*
 * Drives a pair of extendable hands through frames of simulated time and checks how they shoot,
 * pin, let go and retract. The rig wires a Shooter and a HandGrapper for each side to one
 * PlayerShootController. A shot moves the tip outwards, a touch makes the grapper take a marked
 * object, and the tip then stays on that object until a release starts the retraction. Lever and
 * Chore play the touched objects and count the calls they get. Time adds up within a test, so a
 * check depends on the sum of the waits before it.
 */
#include "interaction/I_Interactable.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "player/HandGrapper.h"
#include "player/PlayerShootController.h"
#include "support/EngineFixture.h"
#include "tasks/ITask.h"

namespace tether {
namespace {

// An interactable whose action completes when told to (at once, inside
// DoAnimation, or never), and which can carry a task too.
struct Lever : Component, I_Interactable {
    bool completeOnAction = true;
    bool complete = false;
    int actions = 0;
    bool getIsActionComplete() const override { return complete; }
    void setIsActionComplete(bool v) override { complete = v; }
    void DoAnimation() override {
        ++actions;
        if (completeOnAction) complete = true;
    }
    void ShowMessage(UIManager*) override {}
    void HideMessage(UIManager*) override {}
    void ButtonClick(UIManager*) override {}
};

// A task that is complete once Done_Task has run. The setter is empty, so completion can come from
// that call alone, and the counter would show a second call that a flag would hide.
struct Chore : Component, ITask {
    int done = 0;
    bool getIsTaskComplete() const override { return done > 0; }
    void setIsTaskComplete(bool) override {}
    void Do_Task() override {}
    void Done_Task() override { ++done; }
};

// The player rig: each hand's root sits at the player, its base at the root,
// its tip 1.3 ahead (+z), and its cable a line of two points.
class HandsTest : public testing::EngineFixture {
  protected:
    GameObject& player = object("Player");
    PlayerShootController* shooter = nullptr;
    HandGrapper* leftGrip = nullptr;
    HandGrapper* rightGrip = nullptr;

    // The player stays inactive while the references are wired, so it becomes active with both
    // shooters and both grips complete.
    HandsTest() {
        player.setActive(false);
        shooter = &player.addComponent<PlayerShootController>();
        leftGrip = &hand(shooter->Left, "Left", "LeftHandle", Vec3(-0.5f, 0, 0));
        rightGrip = &hand(shooter->Right, "Right", "RightHandle", Vec3(0.5f, 0, 0));
        player.setActive(true);
    }

    // Builds one hand and returns its grip, which sits on the tip because that is the part that
    // meets objects. The mark is the text the grip looks for in an object's name. The cable hangs
    // under the player and not under the root, so switching the root off does not switch off the
    // cable's object.
    HandGrapper& hand(Shooter& s, const std::string& name, const char* mark, Vec3 at) {
        GameObject& root = object((name + "Hand").c_str(), &player);
        root.transform().setLocalPosition(at);
        GameObject& base = object((name + "Base").c_str(), &root);
        GameObject& tip = object((name + "Tip").c_str(), &root);
        tip.transform().setLocalPosition(Vec3(0, 0, Shooter::kNear));
        auto& line = object((name + "Line").c_str(), &player).addComponent<LineRenderer>();
        line.setPositionCount(2);
        s.Line = &line;
        s.parent = &root;
        s.startPoint = &base.transform();
        s.movePoint = &tip.transform();
        auto& grip = tip.addComponent<HandGrapper>();
        grip.stickedHandle = mark;
        grip.controller = shooter;
        return grip;
    }

    // Reach is read in the root's space, so 1.3 means at rest and 5 means fully out wherever the
    // player stands.
    float tipZ(const Shooter& s) { return s.movePoint->localPosition().z; }
    GameObject& thing(const char* name, Vec3 at) {
        GameObject& o = object(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>();
        return o;
    }
    // Calls the trigger handler directly, so a test picks the moment of contact and needs no
    // overlap found by the physics. The object must carry a collider, as those from thing() do,
    // because the result is dereferenced.
    void touch(HandGrapper& grip, GameObject& o) {
        grip.onTriggerEnter(*o.getComponent<Collider>());
    }
};

// Twenty-five steps bring the tip halfway, to 1.3 + 3.7 * 0.5 = 3.15, so the extension takes about
// 50 steps. Frame 74 then falls about midway through the return, and 120 steps leave room for the
// whole trip.
TEST_F(HandsTest, AShotExtendsAndRetractsWithTheCableOnTheTip) {
    Shooter& left = shooter->Left;
    // Switched off first, so that the activity checked below can come from the shot alone.
    left.parent->setActive(false);
    shooter->Shoot_Blue_Hand();
    EXPECT_TRUE(left.parent->activeSelf()) << "a shot activates the hand";
    float farthest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        stepFrames(1);
        farthest = std::max(farthest, tipZ(left));
        ASSERT_EQ(left.Line->positionCount(), 2);
        // Compared after each step: the cable has to be redrawn after the tip moves, or its end
        // would trail one frame behind.
        EXPECT_EQ(left.Line->getPosition(0), left.startPoint->position());
        EXPECT_EQ(left.Line->getPosition(1), left.movePoint->position()) << "frame " << frame;
        if (frame == 24) {
            EXPECT_NEAR(tipZ(left), 1.3f + 3.7f * 0.5f, 0.08f) << "halfway out";
        }
        if (frame == 74) {
            EXPECT_TRUE(left.retracting());
        }
    }
    EXPECT_FLOAT_EQ(farthest, 5);
    EXPECT_FALSE(left.retracting());
    EXPECT_EQ(left.movePoint->localPosition(), left.restPosition());
}

TEST_F(HandsTest, OverlappingShotsStartOneRetraction) {
    Shooter& left = shooter->Left;
    shooter->Shoot_Blue_Hand();
    stepSeconds(0.5);
    shooter->Shoot_Blue_Hand();
    stepSeconds(0.6); // the first extension has completed and the retraction runs
    EXPECT_TRUE(left.retracting());
    stepSeconds(0.5); // the second completes: its reset finds a retraction running
    EXPECT_TRUE(left.retracting());
    stepSeconds(0.5);
    EXPECT_FALSE(left.retracting());
    EXPECT_EQ(left.movePoint->localPosition(), left.restPosition());
}

TEST_F(HandsTest, AResetDuringARetractionDropsRoutingPointsAndKeepsItsPace) {
    Shooter& left = shooter->Left;
    left.ResetShoot();
    stepSeconds(0.5);
    left.points = {Vec3(1), Vec3(2), Vec3(3)};
    left.DrawLines();
    ASSERT_EQ(left.Line->positionCount(), 3);
    // Read back from the line and not assumed to be Vec3(1), since the reset must keep the point
    // the cable was really drawn from.
    const Vec3 first = left.Line->getPosition(0);
    left.ResetShoot();
    EXPECT_EQ(left.points, std::vector<Vec3>{first});
    EXPECT_EQ(left.Line->positionCount(), 2);
    // This is 0.5 + 0.46 = 0.96 s into a retraction of about one second, and the next wait makes
    // it 1.02 s. A restart at the second reset would last until about 1.5 s.
    stepSeconds(0.46);
    EXPECT_TRUE(left.retracting()) << "the running retraction is not restarted";
    stepSeconds(0.06);
    EXPECT_FALSE(left.retracting());
}

TEST_F(HandsTest, APinnedHandStaysOutAndAReleaseRetractsFromFullReach) {
    Shooter& right = shooter->Right;
    shooter->Shoot_Red_Hand();
    stepSeconds(0.2);
    // The pin comes 0.2 s into the shot, while the hand is still extending. The next 1.5 s carry
    // the time past the shot's end, where an unpinned hand would start back.
    right.StayInPosition(Vec3(0.5f, 0, 2));
    stepSeconds(1.5);
    EXPECT_TRUE(right.StopToEnd);
    EXPECT_FALSE(right.retracting()) << "a pinned hand does not retract when its shot ends";
    EXPECT_EQ(right.Line->getPosition(1), Vec3(0.5f, 0, 2));
    right.ResetShoot();
    stepFrames(1);
    // The pin held the tip at a local z of 2, yet one frame after the reset it is near 5, so the
    // retraction does not start from where the pin left it.
    EXPECT_NEAR(tipZ(right), 5, 0.1f) << "a retraction starts from length";
    stepSeconds(1);
    EXPECT_FALSE(right.StopToEnd);
    EXPECT_FALSE(right.retracting());
}

// The key press travels in steps: the first frame raises DebugLine, the second clears it and the
// third shows the tip moving.
TEST_F(HandsTest, DebugKeysFireOneFrameLaterAndRoutingPointsAreLeftOnly) {
    InputFeed::keyDown("H");
    stepFrames(1);
    EXPECT_TRUE(shooter->Left.DebugLine);
    EXPECT_EQ(tipZ(shooter->Left), Shooter::kNear);
    stepFrames(1);
    EXPECT_FALSE(shooter->Left.DebugLine);
    stepFrames(1);
    EXPECT_GT(tipZ(shooter->Left), Shooter::kNear);
    stepFrames(5);
    EXPECT_FALSE(shooter->Left.DebugLine) << "holding the key does not fire again";

    // Both hands get the same request. The left cable gains a third point, which becomes its tip
    // end, while the right flag stays set and that cable keeps two points.
    shooter->Left.DebugAddLine = true;
    shooter->Right.DebugAddLine = true;
    stepFrames(1);
    EXPECT_EQ(shooter->Left.Line->positionCount(), 3);
    EXPECT_EQ(shooter->Left.Line->getPosition(2), shooter->Left.movePoint->position());
    EXPECT_TRUE(shooter->Right.DebugAddLine);
    EXPECT_EQ(shooter->Right.Line->positionCount(), 2);
}

// The mark may follow other text in the name, and a name with both marks is taken by either hand.
// These objects carry no interactable and no task, so neither is needed for being taken.
TEST_F(HandsTest, OnlyObjectsCarryingTheHandsMarkAreTaken) {
    struct Case {
        const char* name;
        bool left, right;
    };
    const Case cases[] = {
        {"Key_LeftHandle", true, false},
        {"Door_RightHandle", false, true},
        {"Box_LeftHandle_RightHandle", true, true},
        {"lefthandle", false, false}, // the mark is case-sensitive
    };
    for (const Case& c : cases) {
        GameObject& o = thing(c.name, Vec3(0, 0, 3));
        // Emptied before the touches, so that a result cannot be left over from the case before.
        shooter->Left.selecteInstance.reset();
        shooter->Right.selecteInstance.reset();
        touch(*leftGrip, o);
        touch(*rightGrip, o);
        EXPECT_EQ(bool(shooter->Left.selecteInstance), c.left) << c.name;
        EXPECT_EQ(bool(shooter->Right.selecteInstance), c.right) << c.name;
        engine.destroyImmediate(o);
    }
}

TEST_F(HandsTest, TheBlueHandActsOnAMarkedKeyAndLetsGoTwoSecondsAfter) {
    GameObject& key = thing("Key_LeftHandle", Vec3(-0.5f, 0, 3));
    auto& lever = key.addComponent<Lever>();
    auto& chore = key.addComponent<Chore>();
    shooter->Shoot_Blue_Hand();
    stepFrames(1);
    // The action and the task both run inside this call, before another frame passes; the pin is
    // checked one frame later. The lever completes at once, so the two-second wait begins here: a
    // frame plus 1.9 s is still inside it, and 0.12 s more is past it.
    touch(*leftGrip, key);
    EXPECT_EQ(lever.actions, 1);
    EXPECT_EQ(chore.done, 1);
    stepFrames(1);
    EXPECT_TRUE(shooter->Left.StopToEnd);
    EXPECT_EQ(shooter->Left.movePoint->position(), key.transform().position());
    stepSeconds(1.9);
    EXPECT_TRUE(shooter->Left.selecteInstance);
    EXPECT_FALSE(shooter->Left.retracting());
    stepSeconds(0.12);
    EXPECT_FALSE(shooter->Left.selecteInstance);
    EXPECT_TRUE(shooter->Left.retracting());
    stepSeconds(1.1);
    EXPECT_FALSE(shooter->Left.StopToEnd);
    EXPECT_EQ(shooter->Left.movePoint->localPosition(), shooter->Left.restPosition());
}

TEST_F(HandsTest, TheRedHandNeverUsesTheInteractableAndWaitsForTheRelease) {
    GameObject& box = thing("Box_RightHandle", Vec3(0.5f, 0, 3));
    auto& lever = box.addComponent<Lever>();
    auto& chore = box.addComponent<Chore>();
    touch(*rightGrip, box);
    EXPECT_EQ(lever.actions, 0);
    EXPECT_EQ(chore.done, 1);
    // This lever would complete at once, so a hand that behaved like the blue one would have let
    // go after two seconds.
    stepSeconds(5);
    EXPECT_TRUE(shooter->Right.StopToEnd);
    EXPECT_EQ(shooter->Right.Line->getPosition(1), box.transform().position());
    box.transform().setPosition(Vec3(1, 1, 3));
    stepFrames(1);
    EXPECT_EQ(shooter->Right.movePoint->position(), Vec3(1, 1, 3)) << "the pin follows its object";

    InputFeed::keyDown("R");
    stepFrames(1);
    EXPECT_FALSE(shooter->Right.selecteInstance);
    EXPECT_TRUE(shooter->Right.retracting());
    // The left hand was neither shot nor touched in this test, so its retraction can come only
    // from the key.
    EXPECT_TRUE(shooter->Left.retracting()) << "R releases both hands in the same frame";
}

TEST_F(HandsTest, AHoldOutlivesAReleaseAndLetsGoAgainOnceTheActionEnds) {
    GameObject& pickup = thing("Pickup_LeftHandle", Vec3(-0.5f, 0, 3));
    auto& lever = pickup.addComponent<Lever>();
    lever.completeOnAction = false;
    touch(*leftGrip, pickup);
    stepSeconds(3);
    EXPECT_TRUE(shooter->Left.StopToEnd) << "an action that never ends keeps the hand pinned";
    leftGrip->ReleaseManual();
    // Long enough for the retraction begun by the release to finish, so the one seen at the end
    // must be a new one.
    stepSeconds(1.5);
    EXPECT_FALSE(shooter->Left.retracting());
    // Set by hand so that the second letting go has a selection to clear.
    shooter->Left.selecteInstance = &pickup.transform();
    lever.complete = true;
    stepFrames(1); // over 2 s have passed: no further wait, it lets go at this frame's end
    EXPECT_FALSE(shooter->Left.selecteInstance);
    EXPECT_TRUE(shooter->Left.retracting());
}

TEST_F(HandsTest, DestroyedObjectsEndPinsAndHoldsSafely) {
    GameObject& pickup = thing("Pickup_LeftHandle", Vec3(-0.5f, 0, 3));
    pickup.addComponent<Lever>().completeOnAction = false;
    touch(*leftGrip, pickup);
    stepFrames(2);
    // The object goes while its action is still unfinished, so it can no longer report completion
    // to the hold.
    engine.destroy(pickup);
    stepFrames(2);
    EXPECT_TRUE(shooter->Left.StopToEnd) << "the hand stays marked pinned";
    EXPECT_FALSE(shooter->Left.retracting());
    // The hold treats its vanished object as finished: 2 s on, the hand lets go.
    stepSeconds(2.1);
    EXPECT_TRUE(shooter->Left.retracting());
    stepSeconds(1.1);
    EXPECT_FALSE(shooter->Left.StopToEnd);
    EXPECT_TRUE(log.lines.empty());
}

} // namespace
} // namespace tether
