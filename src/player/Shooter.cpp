/*
 * Moves a hand's tip along local z with tweens and keeps its cable line in step. Shoot tweens the
 * tip outward; on arrival an unpinned hand goes on to ResetShoot, which tweens it back, and
 * OnRetractComplete restores the rest position and clears the state. StayInPosition sets the pin
 * that holds the tip out until ResetShoot is called. SetPreviousPosition has to run before the
 * first shot, since the rest position starts as zero.
 */
#include "player/Shooter.h"

#include "platform/core/GameObject.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace tether {

// A hand whose scene references are missing does not work; its operations
// then do nothing rather than fail every frame.

Object* Shooter::tweenOwner() const {
    // The tip's object stands in when no owner was set. Without a tip either the result is null,
    // and the callers then start no tween.
    if (m_owner) return m_owner;
    Transform* tip = movePoint.get();
    return tip ? &tip->gameObject() : nullptr;
}

void Shooter::setTipZ(float z) {
    Transform* tip = movePoint.get();
    if (!tip) return;
    // Only z is replaced, so the tip keeps its sideways offset within the parent.
    Vec3 p = tip->localPosition();
    p.z = z;
    tip->setLocalPosition(p);
}

void Shooter::Shoot() {
    Object* owner = tweenOwner();
    if (!owner) return;
    // With the default values z runs from 1.3 to 5 in one second.
    Tweens::value(*owner, kNear, length, moveSpeed)
        .onUpdate([this](float v) { OnShootUpdate(v); })
        .onComplete([this] { OnShootComplete(); });
}

void Shooter::OnShootUpdate(float value) {
    setTipZ(value);
}

void Shooter::OnShootComplete() {
    // The pin is read on arrival, not at launch, so a hand pinned in flight stays out too.
    if (!StopToEnd) ResetShoot();
}

void Shooter::ResetShoot() {
    // Drops the routing points even if a retraction is already running: the list restarts from the
    // base, and the line shrinks to base and tip.
    points.clear();
    if (LineRenderer* line = Line.get()) {
        points.push_back(line->getPosition(0));
        line->setPositionCount(2);
    }
    if (isRetracting) return;
    Object* owner = tweenOwner();
    if (!owner) return;
    // Set only once an owner is known; set earlier, it would stay true with no tween to clear it,
    // and block later retractions.
    isRetracting = true;
    Tweens::value(*owner, length, kNear, moveSpeed)
        .onUpdate([this](float v) { OnRetractUpdate(v); })
        .onComplete([this] { OnRetractComplete(); });
}

void Shooter::OnRetractUpdate(float value) {
    setTipZ(value);
    // Keeps the cable on the tip while the hand is still marked pinned.
    LineRenderer* line = Line.get();
    Transform* tip = movePoint.get();
    if (line && tip) line->setPosition(line->positionCount() - 1, tip->position());
}

void Shooter::OnRetractComplete() {
    selecteInstance.reset();
    // Cleared only now, so that until the tip is home the controller leaves the cable end to
    // OnRetractUpdate.
    StopToEnd = false;
    // The tween drove z alone and ended at kNear; this puts back all three saved coordinates.
    if (Transform* tip = movePoint.get()) tip->setLocalPosition(restLocalPosition);
    isRetracting = false;
}

void Shooter::DrawLines() {
    LineRenderer* line = Line.get();
    if (!line) return;
    // The line gets exactly the listed points. A base and one routed point make 2 positions, with
    // none left over for the tip until DebugAddLine is served.
    line->setPositionCount(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        line->setPosition(static_cast<int>(i), points[i]);
}

void Shooter::SetLineStart() {
    LineRenderer* line = Line.get();
    Transform* base = startPoint.get();
    // A line with no positions has no index 0 to write.
    if (line && base && line->positionCount() > 0) line->setPosition(0, base->position());
}

void Shooter::SetLineEnd() {
    LineRenderer* line = Line.get();
    Transform* tip = movePoint.get();
    if (line && tip && line->positionCount() > 0)
        line->setPosition(line->positionCount() - 1, tip->position());
}

void Shooter::SetPreviousPosition() {
    if (Transform* tip = movePoint.get()) restLocalPosition = tip->localPosition();
}

// Takes a world position and writes the cable end itself, because the controller stops updating
// that end once the pin is set.
void Shooter::StayInPosition(const Vec3& position) {
    StopToEnd = true;
    if (LineRenderer* line = Line.get(); line && line->positionCount() > 0)
        line->setPosition(line->positionCount() - 1, position);
    if (Transform* tip = movePoint.get()) tip->setPosition(position);
}

void Shooter::reflect(TypeBuilder<Shooter>& t) {
    t.field("DebugLine", &Shooter::DebugLine)
        .field("DebugAddLine", &Shooter::DebugAddLine)
        .field("StopToEnd", &Shooter::StopToEnd)
        .field("isRetracting", &Shooter::isRetracting)
        .field("length", &Shooter::length)
        .field("moveSpeed", &Shooter::moveSpeed)
        .field("Line", &Shooter::Line)
        .field("parent", &Shooter::parent)
        .field("startPoint", &Shooter::startPoint)
        .field("movePoint", &Shooter::movePoint)
        .field("selecteInstance", &Shooter::selecteInstance)
        .field("points", &Shooter::points)
        .field("restLocalPosition", &Shooter::restLocalPosition)
        .method("Shoot", &Shooter::Shoot)
        .method("ResetShoot", &Shooter::ResetShoot)
        .method("StayInPosition", &Shooter::StayInPosition)
        .method("DrawLines", &Shooter::DrawLines)
        .method("SetLineStart", &Shooter::SetLineStart)
        .method("SetLineEnd", &Shooter::SetLineEnd)
        .method("SetPreviousPosition", &Shooter::SetPreviousPosition);
}

} // namespace tether
