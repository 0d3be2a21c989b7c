/*
 * Runs a spline rope from pointer presses and two flags. A press starts the follower and a tween
 * that opens the renderer's clip; the follower's arrival stops it and closes the clip again.
 * Independently, StartFollowing pins the spline's last point to a transform each frame, and
 * Recaluate ends that and restores the points read earlier. The scene references are used
 * directly, so each must be set before its path runs.
 */
#include "player/Rope.h"

#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineRenderer.h"
#include "platform/tween/Tween.h"

namespace tether {

void Rope::update() {
    if (Input::getMouseButtonDown(0)) {
        follower->follow = true;
        follower->followSpeed = 20;
        // Every press subscribes once more; each arrival removes one.
        follower->onBeginningReached.subscribe(this, [self = Ref<Rope>(this)] {
            // The rope is looked up again at the time of the call, so an arrival after it is gone
            // does nothing.
            if (Rope* r = self.get()) r->OnRopeBeginningReached();
        });
        Tweens::value(*this, 0, 1, 0.4f).onUpdate([this](float v) { OnRevealUpdate(v); });
    }
    if (StartFollowing) {
        // The points are kept as read: a recalculation writes back the end as
        // it stood before this frame's follow.
        m_ropePoints = computer->getPoints();
        m_pointsRead = true;
        if (!computer->points.empty()) {
            computer->points.back() = followerPosition->position();
            computer->markChanged();
        }
    }
    // Handled after the follow step: with both flags set, one frame reads the points, moves the
    // end and then puts it back.
    if (Recaluate) {
        StartFollowing = false;
        RecalculatePoints();
        Recaluate = false;
    }
}

void Rope::RecalculatePoints() {
    // Before the first read m_ropePoints is empty, and writing it back would wipe the spline's
    // points.
    if (!m_pointsRead) return;
    computer->points = m_ropePoints;
    computer->markChanged();
    // Measured, as the rope always has, though nothing is moved by it.
    (void)computer->length();
    (void)computer->evaluate(1.0f);
}

void Rope::OnRopeBeginningReached() {
    follower->follow = false;
    // The clip runs from 1 back to 0, the reverse of the reveal, in a hundredth of a second.
    Tweens::value(*this, 1, 0, 0.01f).onUpdate([this](float v) { OnHideUpdate(v); });
    follower->onBeginningReached.unsubscribe(this);
}

void Rope::OnRevealUpdate(float value) {
    _renderer->clipTo = value;
}
void Rope::OnHideUpdate(float value) {
    _renderer->clipTo = value;
}

void Rope::reflect(TypeBuilder<Rope>& t) {
    t.field("follower", &Rope::follower)
        .field("computer", &Rope::computer)
        .field("_renderer", &Rope::_renderer)
        .field("StartFollowing", &Rope::StartFollowing)
        .field("Recaluate", &Rope::Recaluate)
        .field("followerPosition", &Rope::followerPosition)
        .method("RecalculatePoints", &Rope::RecalculatePoints)
        .method("OnRopeBeginningReached", &Rope::OnRopeBeginningReached)
        .method("OnRevealUpdate", &Rope::OnRevealUpdate)
        .method("OnHideUpdate", &Rope::OnHideUpdate);
}

} // namespace tether
