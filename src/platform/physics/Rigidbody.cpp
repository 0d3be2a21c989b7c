/*
 * Passes a body's settings, pushes and state queries on to the current engine's physics world.
 * Enabling, disabling and changes of mass, kinematic state or gravity go through refresh(), while
 * pushes add up in the pending fields and are offered to the world with applyPending(). Without a
 * world, velocity writes are dropped and queries answer zero or false.
 */
#include "platform/physics/Rigidbody.h"

#include <glm/gtx/norm.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BadValue.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

namespace {
// Null when there is no current engine or it has no physics world, so callers check the result
// before use.
PhysicsWorld* worldOf() {
    Engine* e = Engine::currentOrNull();
    return e ? e->findService<PhysicsWorld>() : nullptr;
}
} // namespace

// The proxy holds a raw pointer back to this body, which would dangle once the body is gone.
Rigidbody::~Rigidbody() {
    // The engine may tear objects down without hooks: let the collider go.
    if (m_proxy) m_proxy->body = nullptr;
}

void Rigidbody::awake() {
    validate();
}

void Rigidbody::validate() const {
    // The negated test also catches NaN, which `m_mass <= 0` would let through.
    if (!m_isKinematic && !(m_mass > 0))
        reportBadValue(*this, "Rigidbody", "mass",
                       std::string("a dynamic body needs a mass above 0 (got ")
                           .append(valueText(m_mass))
                           .append("); a mass of 1 is used"));
}

void Rigidbody::onEnable() {
    // Set before refresh(), so the world sees the new state if it asks live().
    m_live = true;
    refresh();
}

void Rigidbody::onDisable() {
    m_live = false;
    refresh();
}

void Rigidbody::refresh() {
    if (PhysicsWorld* w = worldOf()) w->refresh(*this);
}

void Rigidbody::setMass(float mass) {
    if (m_mass == mass) return;
    m_mass = mass;
    if (m_proxy) refresh();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    if (m_proxy) refresh();
}

void Rigidbody::setUseGravity(bool use) {
    if (m_useGravity == use) return;
    m_useGravity = use;
    if (m_proxy) refresh();
}

Vec3 Rigidbody::velocity() const {
    PhysicsWorld* w = worldOf();
    return w ? w->velocity(*this) : Vec3(0);
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (PhysicsWorld* w = worldOf()) w->setVelocity(*this, v);
}

Vec3 Rigidbody::angularVelocity() const {
    PhysicsWorld* w = worldOf();
    return w ? w->angularVelocity(*this) : Vec3(0);
}

bool Rigidbody::isSleeping() const {
    PhysicsWorld* w = worldOf();
    return w && w->isSleeping(*this);
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (m_isKinematic) return; // kinematic bodies ignore pushes
    // The same fallback that validate() announces; a mass of 0 would otherwise cancel the modes
    // that scale by mass.
    const float mass = m_mass > 0 ? m_mass : 1.0f;
    switch (mode) {
    case ForceMode::Force:
        m_pendingForce += force;
        break;
    case ForceMode::Acceleration:
        m_pendingForce += force * mass;
        break;
    case ForceMode::Impulse:
        m_pendingImpulse += force;
        break;
    case ForceMode::VelocityChange:
        m_pendingImpulse += force * mass;
        break;
    }
    if (PhysicsWorld* w = worldOf()) w->applyPending(*this);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    if (m_isKinematic) return;
    addForce(force, mode);
    // The turning part, about the body's centre (its object's position).
    Vec3 push = force;
    const float mass = m_mass > 0 ? m_mass : 1.0f;
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) push *= mass;
    // With mass 2, an Acceleration of (0, 3, 0) applied 1 unit along +x gives a push of (0, 6, 0)
    // and a torque of (0, 0, 6).
    const Vec3 torque = glm::cross(position - transform().position(), push);
    // Pending torque is kept as an angular impulse, so continuous modes are scaled by the step: 6
    // over a 0.02 s step adds 0.12.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        m_pendingTorque += torque * Time::fixedDeltaTime();
    else
        m_pendingTorque += torque;
    // addForce() made its call before the torque was added, so the turning part needs another.
    if (PhysicsWorld* w = worldOf()) w->applyPending(*this);
}

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
    // Mass, isKinematic and useGravity are bound through their setters, so reflected writes also
    // reach refresh().
    t.validator(&Rigidbody::validate)
        .property("mass", &Rigidbody::mass, &Rigidbody::setMass)
        .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic)
        .property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity)
        .property("angularVelocity", &Rigidbody::angularVelocity)
        .property("isSleeping", &Rigidbody::isSleeping);
}

} // namespace tether
