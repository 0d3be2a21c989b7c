/*
 * Walks the character body from the stick in the physics step and settles landings and falls in
 * the frame update. Both share the move velocity: x and z are rewritten on each step, while y
 * builds up in the air. A jump is only a flag until a grounded step uses it. Without a character
 * controller, neither moves anything.
 */
#include "player/FirstPersonController.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Contact.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/gfx/Camera.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/Joystick.h"

namespace tether {

namespace {
constexpr float kWalkSpeed = 10; // units per second at full stick
}

void FirstPersonController::start() {
    m_Camera = Camera::main();
    m_CharacterController = getComponent<CharacterController>();
    m_AudioSource = getComponent<AudioSource>();
}

// Jump and landing share one source, so the new clip replaces the one it held. A missing source or
// clip means silence.
void FirstPersonController::play(AudioClip* clip) {
    AudioSource* source = m_AudioSource.get();
    if (!source || !clip) return;
    source->clip = clip;
    source->Play();
}

void FirstPersonController::fixedUpdate() {
    CharacterController* body = m_CharacterController.get();
    if (!body) return;
    const Joystick* stick = joy.get();
    // Without a stick the input is zero, but the step still runs, so gravity goes on working.
    const Vec2 input = stick ? stick->Direction() : Vec2(0);
    // The camera's pitch is part of the turn: looking down shortens the walk.
    Vec3 desired(input.x, 0, input.y);
    if (Camera* camera = m_Camera.get()) desired = camera->transform().transformDirection(desired);
    // With the camera pitched down 60 degrees, full forward stick keeps 0.5 of its length on the
    // ground plane, so the walk is 5 units per second. The vertical part is dropped.
    m_MoveVelocity.x = desired.x * kWalkSpeed;
    m_MoveVelocity.z = desired.z * kWalkSpeed;

    const float step = Time::fixedDeltaTime();
    if (body->isGrounded()) {
        // A steady downward speed keeps the body in contact with the floor; a jump replaces it
        // just below.
        m_MoveVelocity.y = -m_StickToGroundForce;
        if (m_JumpRequested) {
            m_MoveVelocity.y = m_JumpSpeed;
            play(m_JumpSound);
            // Cleared only here, so a jump requested in the air waits and fires on the first
            // grounded step.
            m_JumpRequested = false;
            // Tells update() that leaving the ground was a jump; otherwise it would zero the
            // upward speed.
            m_InJump = true;
        }
    } else {
        m_MoveVelocity += Physics::gravity() * m_GravityMultiplier * step;
    }
    // The velocity is per second, so it is scaled to this step's distance.
    m_LastCollisionFlags = body->move(m_MoveVelocity * step);
}

void FirstPersonController::update() {
    CharacterController* body = m_CharacterController.get();
    if (!body) return;
    const bool grounded = body->isGrounded();
    // The previous state starts as false, so the first grounded frame also counts as a landing.
    if (!m_WasGrounded && grounded) {
        play(m_LandSound);
        m_MoveVelocity.y = 0;
        m_InJump = false;
    }
    // Walking off an edge starts the fall from rest.
    if (!grounded && !m_InJump && m_WasGrounded) m_MoveVelocity.y = 0;
    // Stored last, because both tests above compare against the previous frame. The edge test
    // keeps the downward hold speed from becoming the initial fall speed.
    m_WasGrounded = grounded;
}

void FirstPersonController::onControllerColliderHit(const ControllerColliderHit& hit) {
    // Standing on a body does not push it.
    if (m_LastCollisionFlags == CollisionBelow) return;
    Rigidbody* pushed = hit.rigidbody;
    if (!pushed || pushed->isKinematic()) return;
    const CharacterController* body = m_CharacterController.get();
    if (!body) return;
    // A tenth of the body's velocity becomes the impulse: 10 units per second gives 1. Applied at
    // the contact point, it can also spin the body.
    pushed->addForceAtPosition(body->velocity() * 0.1f, hit.point, ForceMode::Impulse);
}

void FirstPersonController::reflect(TypeBuilder<FirstPersonController>& t) {
    // The collision flags are exposed as an int with a getter only.
    t.field("m_JumpSpeed", &FirstPersonController::m_JumpSpeed)
        .field("m_StickToGroundForce", &FirstPersonController::m_StickToGroundForce)
        .field("m_GravityMultiplier", &FirstPersonController::m_GravityMultiplier)
        .field("m_JumpSound", &FirstPersonController::m_JumpSound)
        .field("m_LandSound", &FirstPersonController::m_LandSound)
        .field("joy", &FirstPersonController::joy)
        .field("m_JumpRequested", &FirstPersonController::m_JumpRequested)
        .field("m_MoveVelocity", &FirstPersonController::m_MoveVelocity)
        .field("m_InJump", &FirstPersonController::m_InJump)
        .field("m_WasGrounded", &FirstPersonController::m_WasGrounded)
        .computed<int>("m_LastCollisionFlags",
                       [](FirstPersonController& c) { return int(c.m_LastCollisionFlags); })
        .field("m_Camera", &FirstPersonController::m_Camera)
        .field("m_CharacterController", &FirstPersonController::m_CharacterController)
        .field("m_AudioSource", &FirstPersonController::m_AudioSource)
        .method("Jump", &FirstPersonController::Jump);
}

} // namespace tether
