#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;
class AudioClip;
class AudioSource;
class Camera;
class CharacterController;
class Joystick;

/// The player's body controller: walks the character controller from the
/// stick, relative to the main camera, at 10 units per second at full stick,
/// in the physics step; holds it to the ground, applies gravity in the air
/// and serves a jump request on the next grounded step. It pushes the
/// non-kinematic bodies it walks into. The chapter controller switches it
/// off while the player is being placed and on again afterwards (its enabled
/// flag is the switch).
class FirstPersonController : public Component {
  public:
    float m_JumpSpeed = 10;
    float m_StickToGroundForce = 10;
    float m_GravityMultiplier = 2;
    AudioClip* m_JumpSound = nullptr;
    AudioClip* m_LandSound = nullptr;
    Ref<Joystick> joy;

    /// Requests a jump; it is served in the next grounded physics step.
    void Jump() { m_JumpRequested = true; }

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onControllerColliderHit(const ControllerColliderHit& hit) override;

    static void reflect(TypeBuilder<FirstPersonController>& t);

  private:
    void play(AudioClip* clip);

    bool m_JumpRequested = false;
    Vec3 m_MoveVelocity{0};
    bool m_WasGrounded = false;
    bool m_InJump = false;
    uint32_t m_LastCollisionFlags = 0;
    Ref<Camera> m_Camera;
    Ref<CharacterController> m_CharacterController;
    Ref<AudioSource> m_AudioSource;
};

} // namespace tether
