/*
 * Drives two hand records through the frame cycle: awake prepares them, update turns requests into
 * shots, and lateUpdate rewrites the cable ends. Requests travel as flags inside each record, and
 * update clears a flag once it has served it.
 */
#include "player/PlayerShootController.h"

#include "platform/core/GameObject.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

namespace {
void prepare(Shooter& hand, Object* owner) {
    hand.setOwner(owner);
    // Saves the tip's local position before a shot can move it, because a retraction ends by
    // restoring that position.
    hand.SetPreviousPosition();
    if (LineRenderer* line = hand.Line.get()) hand.points.push_back(line->getPosition(0));
}

void fire(Shooter& hand) {
    if (GameObject* root = hand.parent.get()) root->setActive(true);
    hand.Shoot();
}
} // namespace

void PlayerShootController::awake() {
    prepare(Left, this);
    prepare(Right, this);
}

void PlayerShootController::Shoot_Blue_Hand() {
    fire(Left);
}

void PlayerShootController::Shoot_Red_Hand() {
    fire(Right);
}

void PlayerShootController::update() {
    // The flags are served before the keys are read; with the keys first, a press would fire in
    // its own frame.
    if (Left.DebugLine) {
        Shoot_Blue_Hand();
        Left.DebugLine = false;
    }
    if (Right.DebugLine) {
        Shoot_Red_Hand();
        Right.DebugLine = false;
    }
    // A key fires its hand in the frame after it goes down.
    if (Input::getKeyDown("H")) Left.DebugLine = true;
    if (Input::getKeyDown("G")) Right.DebugLine = true;
    // Routing points exist on the left cable only; the right's request stays unserved.
    if (Left.DebugAddLine) {
        // The added position becomes the last index, which is the tip's. A line of 2 grows to 3,
        // so index 1 turns into a routing point and index 2 follows the tip.
        if (LineRenderer* line = Left.Line.get()) line->setPositionCount(line->positionCount() + 1);
        Left.DebugAddLine = false;
    }
}

void PlayerShootController::lateUpdate() {
    Left.SetLineStart();
    Right.SetLineStart();
    // A pinned end stays where StayInPosition put it, and during a retraction OnRetractUpdate
    // moves it instead.
    if (!Left.StopToEnd) Left.SetLineEnd();
    if (!Right.StopToEnd) Right.SetLineEnd();
}

void PlayerShootController::reflect(TypeBuilder<PlayerShootController>& t) {
    t.field("Left", &PlayerShootController::Left)
        .field("Right", &PlayerShootController::Right)
        .method("Shoot_Blue_Hand", &PlayerShootController::Shoot_Blue_Hand)
        .method("Shoot_Red_Hand", &PlayerShootController::Shoot_Red_Hand);
}

} // namespace tether
