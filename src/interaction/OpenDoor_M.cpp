/*
 * Turns passing two poles into cable routing and a clip. start() adds a Pole component to each of
 * the two pole objects and subscribes to it, and hooks the body key separately. A pole's callback
 * writes that pole's "Point" position into the left hand's line, and the second pole's callback
 * also sets isActionComplete and plays the clip. Pole_1, Pole_2 and keyObj must be assigned before
 * start() runs.
 */
#include "interaction/OpenDoor_M.h"

#include "flow/GameManager.h"
#include "interaction/Key.h"
#include "interaction/Pole.h"
#include "interaction/UIManager.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/ClipTransition.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/PlayerShootController.h"

namespace tether {

void OpenDoor_M::start() {
    gameManager = GameManager::instance;
    // The callbacks capture this Ref and test it before use, so they do nothing once it reads
    // empty.
    Ref<OpenDoor_M> self(this);
    pole1 = &Pole_1->addComponent<Pole>();
    pole2 = &Pole_2->addComponent<Pole>();
    pole1->Subscribe([self] {
        if (self) self->OnFirstPoleComplete();
    });
    pole2->Subscribe([self] {
        if (self) self->OnSecondPoleComplete();
    });
    bodyKey = keyObj;
    bodyKey->msg = "Get A Husk Body";
    bodyKey->CheckEventIntialization();
    bodyKey->OnComplete.addListener([self] {
        if (self) self->OnBodyKeyTaken();
    });
}

void OpenDoor_M::routeCable(Pole* pole, int index) {
    GameObject* player = gameManager ? gameManager->Player.get() : nullptr;
    auto* hands = player ? player->getComponent<PlayerShootController>() : nullptr;
    if (!hands) {
        Log::error("Pole mechanism " + gameObject().path() + " finds no hands on the player");
        return;
    }
    Shooter& left = hands->Left;
    // Set ahead of the pole and line checks, so the request for a point stands even when this call
    // writes no position.
    left.DebugAddLine = true;
    if (!pole) return;
    Transform* point = pole->transform().find("Point");
    if (!point) {
        Log::error("Pole " + pole->gameObject().path() + " has no child \"Point\" for the cable");
        return;
    }
    LineRenderer* line = left.Line.get();
    if (!line) {
        Log::error("Pole mechanism " + gameObject().path() + ": the blue hand has no cable line");
        return;
    }
    // Reached out of order, the cable may not have this point yet: the pole
    // then only asks for the extra point and writes nothing past the end.
    if (index >= line->positionCount()) {
        Log::warning("Pole mechanism " + gameObject().path() + ": cable has no point " +
                     std::to_string(index) + " yet");
        return;
    }
    // Index 1 needs a line of at least two points and index 2 at least three, because positions
    // count from 0.
    line->setPosition(index, point->position());
}

void OpenDoor_M::OnFirstPoleComplete() {
    routeCable(pole1.get(), 1);
}

void OpenDoor_M::OnSecondPoleComplete() {
    routeCable(pole2.get(), 2);
    // Must come before DoAnimation(), which returns at once while the flag is false. Nothing here
    // asks whether the first pole was passed.
    isActionComplete = true;
    DoAnimation();
}

void OpenDoor_M::OnBodyKeyTaken() {
    if (bodyKey) bodyKey->gameObject().setActive(false);
}

void OpenDoor_M::DoAnimation() {
    if (!isActionComplete) return;
    // A pole reports each entry, so this test keeps a new pass from restarting a clip that is
    // still playing.
    if (!huskBody || animator->isPlaying(*huskBody)) return;
    animator->play(*huskBody);
}

void OpenDoor_M::reflect(TypeBuilder<OpenDoor_M>& t) {
    t.field("isActionComplete", &OpenDoor_M::isActionComplete)
        .field("Pole_1", &OpenDoor_M::Pole_1)
        .field("Pole_2", &OpenDoor_M::Pole_2)
        .field("animator", &OpenDoor_M::animator)
        .field("huskBody", &OpenDoor_M::huskBody)
        .field("keyObj", &OpenDoor_M::keyObj)
        .method("DoAnimation", &OpenDoor_M::DoAnimation)
        .method("ShowMessage", &OpenDoor_M::ShowMessage)
        .method("HideMessage", &OpenDoor_M::HideMessage)
        .method("ButtonClick", &OpenDoor_M::ButtonClick);
}

} // namespace tether
