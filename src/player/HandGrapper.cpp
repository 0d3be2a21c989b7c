#include "player/HandGrapper.h"

#include "interaction/I_Interactable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/PlayerShootController.h"
#include "tasks/ITask.h"

namespace tether {

namespace {

constexpr const char* kLeftMark = "LeftHandle";
constexpr const char* kRightMark = "RightHandle";

bool carries(const GameObject& o, std::string_view mark) {
    return o.name().find(mark) != std::string::npos;
}

ITask* taskOn(const GameObject& o) {
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<ITask*>(c.get())) return t;
    return nullptr;
}

// Keeps a pinned hand's tip and cable end on its object, which it follows.
void pin(Shooter& hand, std::string_view mark) {
    Transform* target = hand.selecteInstance.get();
    if (target && carries(target->gameObject(), mark)) hand.StayInPosition(target->position());
}

} // namespace

void HandGrapper::onTriggerEnter(Collider& other) {
    GameObject& touched = other.gameObject();
    if (!carries(touched, stickedHandle)) return;
    PlayerShootController* owner = controller.get();
    if (!owner) return;
    if (stickedHandle == kRightMark) {
        // The red hand never uses an interactable.
        owner->Right.selecteInstance = &touched.transform();
        if (ITask* task = taskOn(touched)) task->Done_Task();
    } else if (stickedHandle == kLeftMark) {
        owner->Left.selecteInstance = &touched.transform();
        if (I_Interactable* interact = findInteractable(touched)) {
            // Started first: its first check sees the object as it was before the action.
            startRoutine(HoldUntilActionComplete(interact, true));
            interact->DoAnimation();
        }
        if (ITask* task = taskOn(touched)) task->Done_Task();
    }
}

// The interactable and the hands are held by handles, so that a hold whose
// object or controller is destroyed meanwhile never touches freed memory. A
// destroyed interactable counts as finished: the hand lets go as it would
// after a completed action. A destroyed controller ends the hold.
Routine HandGrapper::HoldUntilActionComplete(I_Interactable* interact, bool leftHand) {
    Ref<Component> action = dynamic_cast<Component*>(interact);
    Ref<PlayerShootController> owner = controller;
    float elapsed = 0;
    while (action && !interact->getIsActionComplete()) {
        elapsed += Time::deltaTime();
        co_await endOfFrame();
    }
    if (elapsed < 2.0f) co_await waitSeconds(2);
    PlayerShootController* c = owner.get();
    if (!c) co_return;
    Shooter& hand = leftHand ? c->Left : c->Right;
    hand.selecteInstance.reset();
    hand.ResetShoot();
}

void HandGrapper::lateUpdate() {
    if (PlayerShootController* c = controller.get()) {
        pin(c->Right, kRightMark);
        pin(c->Left, kLeftMark);
    }
    if (Input::getKeyDown("R")) ReleaseManual();
}

void HandGrapper::ReleaseManual() {
    PlayerShootController* c = controller.get();
    if (!c) return;
    for (Shooter* hand : {&c->Left, &c->Right}) {
        hand->selecteInstance.reset();
        hand->StopToEnd = true;
        hand->ResetShoot();
    }
}

void HandGrapper::reflect(TypeBuilder<HandGrapper>& t) {
    t.field("stickedHandle", &HandGrapper::stickedHandle)
        .field("controller", &HandGrapper::controller)
        .method("ReleaseManual", &HandGrapper::ReleaseManual);
}

} // namespace tether
