/*
 * Puts a collider into the physics world while it is enabled and takes it out when it is disabled
 * or destroyed, with m_world telling whether there is a world to inform of changes.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

Collider::~Collider() {
    // Destroyed without onDisable (the engine tearing down): its object's
    // other components may already be gone.
    if (m_world) m_world->remove(*this, false);
}

void Collider::awake() {
    validate();
}

void Collider::onEnable() {
    PhysicsWorld::of(Engine::current()).add(*this);
}

void Collider::onDisable() {
    if (m_world) m_world->remove(*this);
}

void Collider::fieldsChanged() {
    if (m_world) m_world->settingsChanged(*this);
}

bool Collider::isStatic() const {
    return m_proxy && m_proxy->kind == ColliderProxy::Static;
}

// The walk starts at the own object and goes up, so the nearest live body wins and one that is not
// live is passed over.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->live()) return rb;
    return nullptr;
}

void Collider::reflect(TypeBuilder<Collider>& t) {
    t.computed<bool>("inWorld", [](Collider& c) {
         return c.inWorld();
     }).validator(&Collider::validate);
}

} // namespace tether
