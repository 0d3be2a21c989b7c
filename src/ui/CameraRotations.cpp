/*
 * Starts a back-and-forth yaw tween once, when the component starts.
 */
#include "ui/CameraRotations.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace tether {

void CameraRotations::start() {
    Tweens::rotateYaw(transform(), 60, 8).pingPong(999);
}

} // namespace tether
