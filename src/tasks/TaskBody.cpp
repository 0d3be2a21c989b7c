/*
 * Completes a task when an object tagged as the player enters its trigger, bending the left cable
 * through the task's anchor on the way. Do_Task checks the predecessor, then its own flag, then
 * routes and marks the task done. The manager cached in start leads to the player and its hands; a
 * failed lookup is logged and only cuts the routing short.
 */
#include "tasks/TaskBody.h"

#include <string>

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/PlayerShootController.h"

namespace tether {

void TaskBody::start() {
    gameManager = GameManager::instance;
    TaskName = "Body";
}

void TaskBody::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    Log::info("Pole: Player Hit Pole");
    Do_Task();
}

void TaskBody::Do_Task() {
    if (!previousComplete()) {
        Log::info("Previous Task Not Complete Yet Please Complete first one");
        return;
    }
    // Keeps a second entry from adding the same anchor to the cable again.
    if (isDone) {
        Log::info("task is already Complete");
        return;
    }
    routeLeftCable();
    markDone(true);
    Log::info("task Complete");
}

// A scene without the player's hands still completes the task: the cable is
// what is missing, and that is said once in the log.
void TaskBody::routeLeftCable() {
    const std::string where = "TaskBody " + gameObject().path() + ": ";
    GameManager* manager = gameManager.get();
    GameObject* player = manager ? manager->Player.get() : nullptr;
    auto* hands = player ? player->getComponent<PlayerShootController>() : nullptr;
    if (!hands) {
        Log::error(where + "no chapter controller with a player holding PlayerShootController; the "
                           "cable is not routed");
        return;
    }
    Shooter& left = hands->Left;
    // Requests one more position from the controller's update. With a base and one anchor listed,
    // DrawLines sets 2 positions and the update makes it 3, leaving index 2 for the tip.
    left.DebugAddLine = true;
    Transform* point = transform().find("Point");
    if (!point) {
        Log::error(where + "no child \"Point\"; the cable is not routed");
        return;
    }
    const Vec3 p = point->position();
    if (LineRenderer* line = left.Line.get()) {
        // The range is that of the line before the redraw below: with 2 positions only 0 and 1
        // pass.
        if (pointIndex >= 0 && pointIndex < line->positionCount())
            line->setPosition(pointIndex, p);
        else
            Log::warning(where + "pointIndex " + std::to_string(pointIndex) +
                         " is outside the cable's " + std::to_string(line->positionCount()) +
                         " points; only the point list gets it");
    }
    left.points.push_back(p);
    // Redraws the line from the whole list, where the new anchor comes last.
    left.DrawLines();
}

void TaskBody::reflect(TypeBuilder<TaskBody>& t) {
    t.field("pointIndex", &TaskBody::pointIndex).method("Reset_Task", &TaskBody::Reset_Task);
}

} // namespace tether
