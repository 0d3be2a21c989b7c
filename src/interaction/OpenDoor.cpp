/*
 * Slides a door mesh to its target with a tween instead of an animation clip, so no callback
 * decides when it counts as open.
 */
#include "interaction/OpenDoor.h"

#include "interaction/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace tether {

void OpenDoor::DoAnimation() {
    Tweens::move(DoorMesh->transform(), moveDir, 0.5f);
    // Already true while the mesh still has its 0.5 s to travel.
    isActionComplete = true;
}

void OpenDoor::reflect(TypeBuilder<OpenDoor>& t) {
    t.field("isActionComplete", &OpenDoor::isActionComplete)
        .field("DoorMesh", &OpenDoor::DoorMesh)
        .field("moveDir", &OpenDoor::moveDir)
        .method("DoAnimation", &OpenDoor::DoAnimation)
        .method("ShowMessage", &OpenDoor::ShowMessage)
        .method("HideMessage", &OpenDoor::HideMessage)
        .method("ButtonClick", &OpenDoor::ButtonClick);
}

} // namespace tether
