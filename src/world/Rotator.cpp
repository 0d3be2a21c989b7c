/*
 * Turns the object's yaw with a 2 second tween, started by the public methods or by the two debug
 * flags that update() polls. All requests meet in turn(), where m_isRotating decides whether a new
 * turn may begin.
 */
#include "world/Rotator.h"

#include "platform/core/Transform.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace tether {

void Rotator::update() {
    if (DebugRotatePositive) {
        RotateObjectPositive90();
        // Reset even if turn() refused the request, so a refused one is dropped rather than kept
        // for later.
        DebugRotatePositive = false;
    }
    if (DebugRotateNegative) {
        RotateObjectNegative90();
        DebugRotateNegative = false;
    }
}

void Rotator::turn(float degrees) {
    if (degrees != 90 && m_isRotating) return;
    // The end is not wrapped: a yaw of 300 turned by +90 ends at 390.
    const float yaw = transform().eulerAngles().y;
    Tweens::value(*this, yaw, yaw + degrees, 2.0f)
        .onUpdate([this](float v) {
            m_isRotating = true;
            // x and z are read afresh at each step, so changes to them during the turn are kept.
            const Vec3 e = transform().eulerAngles();
            transform().setEulerAngles({e.x, v, e.z});
        })
        .onComplete([this] { m_isRotating = false; });
}

void Rotator::reflect(TypeBuilder<Rotator>& t) {
    t.field("DebugRotatePositive", &Rotator::DebugRotatePositive)
        .field("DebugRotateNegative", &Rotator::DebugRotateNegative)
        .property("isRotating", &Rotator::isRotating)
        .method("RotateObjectPositive90", &Rotator::RotateObjectPositive90)
        .method("RotateObjectNegative90", &Rotator::RotateObjectNegative90)
        .method("RotateObjectPositive180", &Rotator::RotateObjectPositive180)
        .method("RotateObjectNegative180", &Rotator::RotateObjectNegative180);
}

} // namespace tether
