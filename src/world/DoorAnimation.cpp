/*
 * Moves DoorMesh with a value tween on one coordinate; the public calls choose the axis index (0
 * is x, 1 is y, 2 is z) and whether it returns.
 */
#include "world/DoorAnimation.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace tether {

void DoorAnimation::slide(int axis, bool andBack) {
    GameObject& door = *DoorMesh;
    // The start is read at call time: from y 1 with moveDir.y 4, the value runs 1 to 4, and with
    // andBack to 1 again.
    const float from = door.transform().position()[axis];
    Tween tween = Tweens::value(door, from, moveDir[axis], time).onUpdate([&door, axis](float v) {
        Vec3 p = door.transform().position();
        p[axis] = v;
        door.transform().setPosition(p);
    });
    if (andBack) tween.pingPong(1);
}

void DoorAnimation::reflect(TypeBuilder<DoorAnimation>& t) {
    t.field("DoorMesh", &DoorAnimation::DoorMesh)
        .field("moveDir", &DoorAnimation::moveDir)
        .field("time", &DoorAnimation::time)
        .method("DoorOpenOnly", &DoorAnimation::DoorOpenOnly)
        .method("BrigdeOpenZOnly", &DoorAnimation::BrigdeOpenZOnly)
        .method("BrigdeOpenXOnly", &DoorAnimation::BrigdeOpenXOnly)
        .method("DoorOpen_And_Close", &DoorAnimation::DoorOpen_And_Close);
}

} // namespace tether
