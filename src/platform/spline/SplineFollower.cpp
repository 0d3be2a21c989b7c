/*
 * Keeps lists of callbacks and moves an object along a spline. update turns speed into a change of
 * percent, place writes the resulting position, and the events fire last, so a listener sees the
 * object already at the end.
 */
#include "platform/spline/SplineFollower.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/spline/SplineComputer.h"

namespace tether {

void SplineEvent::subscribe(const void* subscriber, std::function<void()> callback) {
    m_entries.push_back({subscriber, std::move(callback)});
}

bool SplineEvent::unsubscribe(const void* subscriber) {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (it->subscriber == subscriber) {
            // base() of a reverse iterator points one past its element, so std::next is needed to
            // erase this one.
            m_entries.erase(std::next(it).base());
            return true;
        }
    return false;
}

void SplineEvent::fire() const {
    // An entry that a callback removes still runs in this firing.
    const std::vector<Entry> snapshot = m_entries;
    for (const Entry& e : snapshot)
        if (e.callback) e.callback();
}

void SplineFollower::start() {
    if (spline) place();
}

void SplineFollower::place() {
    transform().setPosition(spline->evaluate(percent));
}

void SplineFollower::SetPercent(float p) {
    // Moves the object without firing an event, even onto an end.
    percent = std::clamp(p, 0.f, 1.f);
    if (spline) place();
}

void SplineFollower::update() {
    if (!follow || !spline) return;
    const float length = spline->length();
    const float before = percent;
    const float sign = direction == SplineDirection::Forward ? 1.f : -1.f;
    // At length 10, speed 2 and a 0.5 s step, percent changes by 0.1. A spline without length is
    // crossed at once.
    if (length > 0)
        percent = std::clamp(percent + sign * followSpeed * Time::deltaTime() / length, 0.f, 1.f);
    else
        percent = sign > 0 ? 1.f : 0.f;
    place();
    // Testing before keeps a follower that rests at an end from firing again on each update.
    if (sign < 0 && percent <= 0 && before > 0) onBeginningReached.fire();
    if (sign > 0 && percent >= 1 && before < 1) onEndReached.fire();
}

void SplineFollower::reflect(TypeBuilder<SplineFollower>& t) {
    t.field("spline", &SplineFollower::spline)
        .field("follow", &SplineFollower::follow)
        .field("followSpeed", &SplineFollower::followSpeed)
        .field("direction", &SplineFollower::direction)
        .field("percent", &SplineFollower::percent)
        .method("SetPercent", &SplineFollower::SetPercent);
}

} // namespace tether
