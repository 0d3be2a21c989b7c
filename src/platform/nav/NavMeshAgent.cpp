/*
 * Plans and drops an agent's path, while the walking itself is done by NavMeshSystem, which works
 * on the same private fields. Enabling registers the agent with the current engine's system;
 * disabling unregisters it and clears the path. SetDestination fills the corner list and the
 * counters that the system then uses up frame by frame. ResetPath puts that state back to rest
 * after a failed plan, a warp or a disable.
 */
#include "platform/nav/NavMeshAgent.h"

#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/BadValue.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

NavMeshAgent::~NavMeshAgent() {
    // The engine may tear objects down without hooks.
    if (m_nav) m_nav->remove(*this);
}

// A negative value would leave the agent standing still without a word.
void NavMeshAgent::awake() {
    validate();
}

// Only reports: the fields keep their negative values, and moveAgent clamps each of the four to 0
// when it uses them.
void NavMeshAgent::validate() const {
    const std::pair<const char*, float> values[] = {{"speed", speed},
                                                    {"acceleration", acceleration},
                                                    {"angularSpeed", angularSpeed},
                                                    {"stoppingDistance", stoppingDistance}};
    for (const auto& [field, value] : values)
        if (value < 0)
            reportBadValue(
                *this, "NavMeshAgent", field,
                std::string("negative value ").append(valueText(value)).append("; 0 is used"));
}

void NavMeshAgent::onEnable() {
    NavMeshSystem::of(Engine::current()).add(*this);
}

// m_nav is null when the system has already gone or the agent was never added, so there is then no
// list to leave.
void NavMeshAgent::onDisable() {
    if (m_nav) m_nav->remove(*this);
    ResetPath();
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!isActiveAndEnabled()) {
        Log::error("\"SetDestination\" can only be called on an active agent that has been "
                   "placed on a NavMesh.");
        return false;
    }
    // Stored before planning, so destination() gives the requested point even when no path is
    // found, not the point on the mesh where the path ends.
    m_destination = target;
    NavMeshSystem& nav = NavMeshSystem::of(Engine::current());
    const Vec3 feet = transform().position() - Vec3(0, baseOffset, 0);
    if (!nav.findPath(feet, target, m_corners)) {
        ResetPath();
        Log::warning(std::string("NavMeshAgent on ")
                         .append(gameObject().path())
                         .append(": no path to the destination"));
        return false;
    }
    m_hasPath = true;
    // Corner 0 is normally the start, already under the feet, so walking aims at corner 1; a path
    // of one corner aims at that one.
    m_corner = m_corners.size() > 1 ? 1 : 0;
    // Measured from the feet, not from corner 0. Feet at (0,0,0) with corners (0,0,0), (3,0,0),
    // (3,0,4) give 3 + 4 = 7.
    float total = 0;
    Vec3 from = feet;
    for (size_t i = m_corner; i < m_corners.size(); ++i) {
        total += glm::length(m_corners[i] - from);
        from = m_corners[i];
    }
    m_remaining = total;
    return true;
}

void NavMeshAgent::ResetPath() {
    m_hasPath = false;
    m_corners.clear();
    m_corner = 0;
    m_remaining = 0;
    m_velocity = Vec3(0);
    m_speed = 0;
}

bool NavMeshAgent::warp(const Vec3& position) {
    ResetPath();
    Vec3 onMesh = position;
    // samplePosition can write its result and still return false, so the requested position is put
    // back on failure.
    if (Engine* e = Engine::currentOrNull())
        if (!NavMeshSystem::of(*e).samplePosition(position, 2.0f, onMesh)) onMesh = position;
    transform().setPosition(onMesh + Vec3(0, baseOffset, 0));
    return true;
}

void NavMeshAgent::reflect(TypeBuilder<NavMeshAgent>& t) {
    t.validator(&NavMeshAgent::validate)
        .field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .computed<Vec3>(
            "destination", [](NavMeshAgent& a) { return a.destination(); },
            [](NavMeshAgent& a, const Vec3& v) { a.SetDestination(v); })
        .property("remainingDistance", &NavMeshAgent::remainingDistance)
        .property("isStopped", &NavMeshAgent::isStopped, &NavMeshAgent::setIsStopped)
        .property("hasPath", &NavMeshAgent::hasPath)
        .property("velocity", &NavMeshAgent::velocity)
        .method("ResetPath", &NavMeshAgent::ResetPath);
}

} // namespace tether
