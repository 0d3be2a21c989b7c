#pragma once
#include "interaction/Applicables.h"
#include "interaction/I_Interactable.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace tether {

template <class T>
class TypeBuilder;

/// A door that slides to a set world position in 0.5 s when acted on. It
/// shows nothing and arms nothing.
class OpenDoor : public Applicables, public I_Interactable {
  public:
    bool isActionComplete = false;
    Ref<GameObject> DoorMesh;
    /// The world position the door moves to (a place, not an offset).
    Vec3 moveDir{0};

    bool getIsActionComplete() const override { return isActionComplete; }
    void setIsActionComplete(bool value) override { isActionComplete = value; }
    /// Starts the move and reports complete at once; every call starts another move.
    void DoAnimation() override;
    void ShowMessage(UIManager*) override {}
    void HideMessage(UIManager*) override {}
    void ButtonClick(UIManager*) override {}

    static void reflect(TypeBuilder<OpenDoor>& t);
};

} // namespace tether
