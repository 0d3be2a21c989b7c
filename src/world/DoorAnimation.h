#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;

/// Slides a door or a bridge along one world axis to the matching coordinate
/// of `moveDir` over `time` seconds. The other two axes are read again at
/// every step, so other movement of them is kept. Calls are not guarded
/// against each other: each starts a new slide from where the door is.
class DoorAnimation : public Component {
  public:
    Ref<GameObject> DoorMesh;
    /// Target world coordinates (a place, not a direction).
    Vec3 moveDir{0};
    /// Seconds of one movement (of each way for DoorOpen_And_Close).
    float time = 1.0f;

    void DoorOpenOnly() { slide(1, false); }
    void BrigdeOpenZOnly() { slide(2, false); }
    void BrigdeOpenXOnly() { slide(0, false); }
    /// Up to `moveDir`'s y and back to the start.
    void DoorOpen_And_Close() { slide(1, true); }

    static void reflect(TypeBuilder<DoorAnimation>& t);

  private:
    void slide(int axis, bool andBack);
};

} // namespace tether
