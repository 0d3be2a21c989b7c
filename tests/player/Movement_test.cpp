/*
 * Walks, jumps, crouches and turns a player built from real components on a simulated floor, and
 * checks the resulting positions and angles. FirstPersonController and CameraMovement sit on the
 * same object and share the stick, the capsule and the jump speed: the first reads the stick to
 * walk, the second changes the capsule and the jump speed to crouch and ignores the mouse while
 * the stick is held. Tests set input or request flags, step time, and compare with a position
 * taken beforehand. The last test covers Player_Event, which needs none of that rig.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/gfx/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player/CameraMovement.h"
#include "player/FirstPersonController.h"
#include "player/Joystick.h"
#include "player/Player_Event.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

// The player rig on a floor: body controller, look and crouch, a camera
// under the first child, and a stick (centred at (300, 300), radius 100).
class MovementTest : public testing::EngineFixture {
  protected:
    GameObject& player = object("Player");
    FirstPersonController* body = nullptr;
    CameraMovement* look = nullptr;
    CharacterController* capsule = nullptr;
    Joystick* stick = nullptr;
    Transform* holder = nullptr;
    Transform* eyes = nullptr;
    AudioClip jumpSound, landSound;

    MovementTest() {
        GameObject& floor = object("Floor");
        floor.setActive(false);
        // The box is 1 high, so a centre at -0.5 puts its top at y = 0.
        floor.transform().setPosition(Vec3(0, -0.5f, 0));
        floor.addComponent<BoxCollider>().size = Vec3(100, 1, 100);
        floor.setActive(true);

        GameObject& canvas = object("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& s = object("Stick", &canvas);
        auto& bg = s.addComponent<RectTransform>();
        bg.anchorMin = bg.anchorMax = Vec2(0);
        bg.anchoredPosition = Vec3(300, 300, 0);
        bg.sizeDelta = Vec2(200);
        stick = &s.addComponent<Joystick>();
        stick->background = &bg;

        jumpSound.setAssetName("Jump");
        landSound.setAssetName("Land");
        player.setActive(false);
        player.transform().setPosition(Vec3(0, 1.01f, 0));
        // Created before anything else under the player, which makes it the first child, the one
        // that crouching lowers.
        holder = &object("CameraHolder", &player).transform();
        GameObject& cam = object("Camera", &holder->gameObject());
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        eyes = &cam.transform();
        capsule = &player.addComponent<CharacterController>();
        capsule->height = 1.5f;
        capsule->radius = 0.5f;
        player.addComponent<AudioSource>().playOnAwake = false;
        body = &player.addComponent<FirstPersonController>();
        body->joy = stick;
        body->m_JumpSpeed = 6;
        body->m_JumpSound = &jumpSound;
        body->m_LandSound = &landSound;
        look = &player.addComponent<CameraMovement>();
        look->joy = stick;
        player.setActive(true);
        stepSeconds(0.5); // settle on the floor
    }
    Vec3 at() const { return player.transform().position(); }
};

// Half stick gives 10 * 0.5 = 5 units per second. The camera's pitch scales that by its cosine, so
// 40 degrees leaves about 3.83 and looking straight down leaves 0. Each walk lasts one second,
// which makes the distance equal to the speed.
TEST_F(MovementTest, WalksAtTenUnitsPerSecondScaledByStickAndCameraPitch) {
    struct Case {
        float pitch; // degrees the camera looks down
        float expectedSpeed;
    };
    const Case cases[] = {{0, 5}, {40, 5 * std::cos(glm::radians(40.0f))}, {90, 0}};
    for (const Case& c : cases) {
        eyes->setLocalEulerAngles(Vec3(c.pitch, 0, 0));
        stick->onPointerDown(Vec2(300, 350)); // half stick forward
        // Taken anew for each case, because the player goes on from where the last walk ended.
        const Vec3 from = at();
        stepSeconds(1);
        EXPECT_NEAR(at().z - from.z, c.expectedSpeed, 0.15f) << "pitch " << c.pitch;
        EXPECT_NEAR(at().x - from.x, 0, 0.01f);
        stick->onPointerUp(Vec2(300, 350));
    }
}

// A yaw of 90 degrees turns forward from +z to +x, and full stick for half a second covers 10 *
// 0.5 = 5 units.
TEST_F(MovementTest, WalkingFollowsWhereThePlayerFaces) {
    player.transform().setEulerAngles(Vec3(0, 90, 0));
    stick->onPointerDown(Vec2(300, 400));
    const Vec3 from = at();
    stepSeconds(0.5);
    EXPECT_NEAR(at().x - from.x, 5, 0.15f);
    EXPECT_NEAR(at().z - from.z, 0, 0.05f);
}

TEST_F(MovementTest, TheSwitchedOffControllerDoesNotMove) {
    body->setEnabled(false);
    stick->onPointerDown(Vec2(300, 400));
    const Vec3 from = at();
    stepSeconds(0.5);
    // An exact comparison is possible because the player has already settled and the height must
    // not change either.
    EXPECT_EQ(at(), from);
}

// The request is made in mid-air and has to wait until the capsule is grounded.
TEST_F(MovementTest, AJumpPressedInTheAirHappensOnLanding) {
    player.transform().setPosition(Vec3(0, 4, 0));
    stepFrames(2);
    ASSERT_FALSE(capsule->isGrounded());
    body->Jump();
    float lowest = at().y;
    int framesToLand = 0;
    // The limit ends the loop if the player never lands, and the assertion after it then reports
    // that. The lowest height seen is kept, so the rise after landing is measured from the floor
    // contact.
    while (!capsule->isGrounded() && framesToLand < 200) {
        stepFrames(1);
        ++framesToLand;
        lowest = std::min(lowest, at().y);
    }
    ASSERT_LT(framesToLand, 200);
    stepFrames(3);
    EXPECT_GT(at().y, lowest + 0.1f) << "the waiting request is served on landing";
    EXPECT_FALSE(capsule->isGrounded());
}

// Crouch is a request that toggles the posture on the next frame, while the holder takes longer to
// slide, hence the 0.4 s waits.
TEST_F(MovementTest, CrouchHalvesTheJumpAndStandingRestoresIt) {
    look->Crouch = true;
    stepFrames(1);
    EXPECT_FLOAT_EQ(body->m_JumpSpeed, 3);
    EXPECT_FLOAT_EQ(capsule->height, 1.0f);
    EXPECT_FLOAT_EQ(capsule->radius, 0.2f);
    stepSeconds(0.4);
    EXPECT_NEAR(holder->localPosition().y, -0.5f, 1e-5f);
    look->CrouchPlayer(); // direct calls repeat the posture and halve again
    EXPECT_FLOAT_EQ(body->m_JumpSpeed, 1.5f);
    look->Crouch = true; // the toggle was crouched: it stands
    stepFrames(1);
    // Standing puts back the original 6. Doubling the current 1.5 would give only 3, so the
    // halvings are not undone one by one.
    EXPECT_FLOAT_EQ(body->m_JumpSpeed, 6);
    EXPECT_FLOAT_EQ(capsule->height, 1.5f);
    EXPECT_FLOAT_EQ(capsule->radius, 0.5f);
    stepSeconds(0.4);
    EXPECT_NEAR(holder->localPosition().y, 0, 1e-5f);
}

// The turn is a tenth of a degree per pixel moved, summed over the touches: 100 + 50 = 150 pixels
// give 15 degrees of yaw. The 50 pixels upwards give a pitch of -5, which reads back as 355
// because the angles come out between 0 and 360.
TEST_F(MovementTest, TouchesTurnTheViewOnlyOnTheRightHalf) {
    const Vec3 start = player.transform().eulerAngles();
    InputFeed::touches({{0, Vec2(400, 500), Vec2(100, 0), TouchPhase::Moved}});
    stepFrames(1);
    EXPECT_EQ(player.transform().eulerAngles(), start) << "the left half never turns the view";
    InputFeed::touches({{1, Vec2(1500, 500), Vec2(100, 50), TouchPhase::Moved},
                        {2, Vec2(1600, 500), Vec2(50, 0), TouchPhase::Moved}});
    stepFrames(1);
    const Vec3 e = player.transform().eulerAngles();
    EXPECT_NEAR(e.y, 15, 1e-3f) << "every moving touch on the right turns it";
    EXPECT_NEAR(e.x, 360 - 5, 1e-3f) << "moving up looks up";
}

// An axis value of 5 turns the view by 10 degrees.
TEST_F(MovementTest, MouseLookNeedsTheButtonAndAFreeStick) {
    look->pcControl = true;
    InputFeed::mouseDown(0);
    InputFeed::mouseAxes(5, 0);
    stepFrames(1);
    EXPECT_NEAR(player.transform().eulerAngles().y, 10, 1e-3f);
    // Pressed at its very centre, the stick gives no direction, yet being held is enough to block
    // the mouse. The test does not release the mouse button, so the unchanged angle is due to the
    // stick.
    stick->onPointerDown(Vec2(300, 300));
    InputFeed::mouseAxes(5, 0);
    stepFrames(1);
    EXPECT_NEAR(player.transform().eulerAngles().y, 10, 1e-3f) << "held stick: no mouse look";
}

// The ball rests on the floor 2 units ahead. Full stick would carry the player 5 units in this
// time, so the two must meet.
TEST_F(MovementTest, WalkingIntoABodyPushesIt) {
    GameObject& ball = object("Ball");
    ball.setActive(false);
    ball.transform().setPosition(Vec3(0, 0.5f, 2));
    ball.addComponent<SphereCollider>().radius = 0.5f;
    ball.addComponent<Rigidbody>();
    ball.setActive(true);
    stick->onPointerDown(Vec2(300, 400));
    stepSeconds(0.5);
    EXPECT_GT(ball.transform().position().z, 2.05f);
}

TEST_F(MovementTest, PlayerEventRelaysActivation) {
    int on = 0, off = 0;
    GameObject& o = object("Relay");
    // Inactive before the relay is added, so that the listeners are in place for the first
    // activation. The three switches that follow give two activations and one deactivation.
    o.setActive(false);
    auto& relay = o.addComponent<Player_Event>();
    relay.OnActive.addListener([&] { ++on; });
    relay.OnDeactive.addListener([&] { ++off; });
    o.setActive(true);
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(on, 2);
    EXPECT_EQ(off, 1);
}

} // namespace
} // namespace tether
