#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace tether {

template <class T>
class TypeBuilder;
class I_Interactable;
class PlayerShootController;
struct Shooter;

/// What a hand's tip does when it touches something: it takes only objects
/// whose name carries its mark (`stickedHandle`, "LeftHandle" or
/// "RightHandle") and pins itself to them. The blue hand also performs the
/// object's action and lets go 2 s after the action reports complete; both
/// hands complete the object's task. ReleaseManual (or the key R) lets go of
/// both hands.
class HandGrapper : public Component {
  public:
    std::string stickedHandle;
    Ref<PlayerShootController> controller;

    void ReleaseManual();

    void onTriggerEnter(Collider& other) override;
    void lateUpdate() override;

    static void reflect(TypeBuilder<HandGrapper>& t);

  private:
    Routine HoldUntilActionComplete(I_Interactable* interact, bool leftHand);
};

} // namespace tether
