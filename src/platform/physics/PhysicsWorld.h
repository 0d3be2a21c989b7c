#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Layers.h"
#include "platform/core/System.h"
#include "platform/physics/Physics.h"

namespace tether {

class Engine;
class Collider;
class Rigidbody;
class CharacterController;
struct ColliderProxy;

/// The physics service of one Engine: a Bullet world holding every enabled
/// collider on an active object. It is created on first use
/// (`PhysicsWorld::of(engine)`; the first collider does it) and owned by the
/// engine. Each fixed step it syncs colliders to their transforms, steps the
/// world, moves dynamic bodies' objects and delivers trigger and collision
/// enters. docs/physics.md says which pairs report.
class PhysicsWorld : public System {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    static PhysicsWorld& of(Engine& engine);
    /// The current engine's world (created if needed).
    static PhysicsWorld& current();

    void fixedStep(float dt) override;

    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                 QueryTriggers triggers, RaycastHit* hit);
    bool queriesHitTriggers() const { return m_queriesHitTriggers; }
    void setQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }
    Vec3 gravity() const { return m_gravity; }
    void setGravity(const Vec3& g);

    /// Brings every collider up to date with its transform and settings now
    /// (queries do this by themselves once per fixed step and frame).
    void syncTransforms();
    size_t colliderCount() const;
    /// Bodies in the Bullet world (static, dynamic and kinematic, triggers and
    /// controllers included).
    size_t bodyCount() const;

    // Used by the physics components.
    void add(Collider& c);
    /// `handOver`: let another collider of its body carry the body (not while
    /// the object itself is being torn down).
    void remove(Collider& c, bool handOver = true);
    void refresh(Rigidbody& body);
    /// The collider's shape or trigger flag may have changed: the next sync
    /// reads them (dynamic bodies are read every step, others when they move).
    void settingsChanged(Collider& c);
    void applyPending(Rigidbody& body);
    Vec3 velocity(const Rigidbody& body) const;
    Vec3 angularVelocity(const Rigidbody& body) const;
    void setVelocity(Rigidbody& body, const Vec3& v);
    bool isSleeping(const Rigidbody& body) const;
    uint32_t moveController(CharacterController& cc, const Vec3& motion);

    struct Impl;
    /// The Bullet side, for platform code that measures it (bench/).
    Impl& impl() { return *m_impl; }

  private:
    void syncIfStale();
    std::unique_ptr<Impl> m_impl;
    bool m_queriesHitTriggers = true;
    Vec3 m_gravity{0, -9.81f, 0};
};

} // namespace tether
