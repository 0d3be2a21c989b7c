/*
 * Turns the player's object from mouse or touch movement and switches it between crouching and
 * standing. At start it keeps handles to the camera holder, the walker and the character body; the
 * posture methods test each one, so a missing part skips only its own change. Each frame applies
 * look input first, then uses up a pending crouch request.
 */
#include "player/CameraMovement.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "player/FirstPersonController.h"
#include "player/Joystick.h"

namespace tether {

void CameraMovement::start() {
    cameraHolder = transform().child(0);
    firstPerson = getComponent<FirstPersonController>();
    characterBody = getComponent<CharacterController>();
    // Taken once, so that standing restores this speed; a jump speed set later is lost at the next
    // StandPlayer.
    if (FirstPersonController* fp = firstPerson.get()) standJumpSpeed = fp->m_JumpSpeed;
}

// Pitch and yaw turn the player's own object; pitch is not clamped.
void CameraMovement::turn(float pitchDelta, float yawDelta) {
    const Vec3 e = transform().eulerAngles();
    transform().setEulerAngles(Vec3(e.x - pitchDelta, e.y + yawDelta, e.z));
}

void CameraMovement::update() {
    if (pcControl) {
        // The stick is dragged with the same mouse button, so a held stick must not also turn the
        // view.
        const Joystick* stick = joy.get();
        if (Input::getMouseButton(0) && !(stick && stick->joypressed))
            turn(Input::getAxis("Mouse Y") * lookSensitivity * 20,
                 Input::getAxis("Mouse X") * lookSensitivity * 20);
    } else {
        // On a 1280 pixel wide screen this is 640; a touch at exactly x = 640 does not turn.
        const int half = Input::screenWidth() / 2;
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch t = Input::getTouch(i);
            if (t.phase == TouchPhase::Moved && t.position.x > static_cast<float>(half))
                turn(lookSensitivity * t.deltaPosition.y, lookSensitivity * t.deltaPosition.x);
        }
    }
    if (Crouch) {
        const bool wasCrouched = isCrouched;
        isCrouched = !isCrouched;
        if (!wasCrouched)
            CrouchPlayer();
        else
            StandPlayer();
        // Cleared after use, so one request toggles the posture once and not on every frame.
        Crouch = false;
    }
}

// Halves the current jump speed, not the remembered one: 10 becomes 5, and a second direct call
// makes it 2.5. isCrouched is left to update().
void CameraMovement::CrouchPlayer() {
    if (Transform* holder = cameraHolder.get()) Tweens::moveLocalY(*holder, -0.5f, 0.3f);
    if (FirstPersonController* fp = firstPerson.get()) fp->m_JumpSpeed *= 0.5f;
    if (CharacterController* body = characterBody.get()) {
        body->height = 1.0f;
        body->radius = 0.2f;
    }
}

void CameraMovement::StandPlayer() {
    if (Transform* holder = cameraHolder.get()) Tweens::moveLocalY(*holder, 0, 0.3f);
    if (FirstPersonController* fp = firstPerson.get()) fp->m_JumpSpeed = standJumpSpeed;
    if (CharacterController* body = characterBody.get()) {
        body->height = 1.5f;
        body->radius = 0.5f;
    }
}

void CameraMovement::reflect(TypeBuilder<CameraMovement>& t) {
    t.field("pcControl", &CameraMovement::pcControl)
        .field("Crouch", &CameraMovement::Crouch)
        .field("joy", &CameraMovement::joy)
        .field("firstPerson", &CameraMovement::firstPerson)
        .field("characterBody", &CameraMovement::characterBody)
        .field("cameraHolder", &CameraMovement::cameraHolder)
        .field("isCrouched", &CameraMovement::isCrouched)
        .field("lookSensitivity", &CameraMovement::lookSensitivity)
        .field("standJumpSpeed", &CameraMovement::standJumpSpeed)
        .method("CrouchPlayer", &CameraMovement::CrouchPlayer)
        .method("StandPlayer", &CameraMovement::StandPlayer);
}

} // namespace tether
