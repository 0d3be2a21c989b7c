#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace tether {

template <class T>
class TypeBuilder;
class CharacterController;
class FirstPersonController;
class Joystick;

/// Looking and crouching. Touches that move on the right half of the screen
/// turn the player's object (or the mouse does, with the left button held,
/// when `pcControl` is set and the stick is not held); `Crouch` toggles
/// between crouching and standing.
class CameraMovement : public Component {
  public:
    bool pcControl = false;
    bool Crouch = false; // one-shot request: toggle the posture at the next frame
    Ref<Joystick> joy;

    /// Crouch or stand at once; the toggle's state stays as it is.
    void CrouchPlayer();
    void StandPlayer();

    void start() override;
    void update() override;

    static void reflect(TypeBuilder<CameraMovement>& t);

  private:
    void turn(float pitchDelta, float yawDelta);

    Ref<FirstPersonController> firstPerson;
    Ref<CharacterController> characterBody;
    Ref<Transform> cameraHolder;
    bool isCrouched = false;
    float lookSensitivity = 0.1f;
    float standJumpSpeed = 0;
};

} // namespace tether
