#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;
class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

/// The shape a collider hands to the physics world, in world units (the
/// object's scale applied, bad values already mended).
struct ColliderShape {
    enum Kind { Box, Sphere, Capsule } kind = Box;
    Vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2.0f; // capsules: full height, caps included
    Vec3 center{0};      // offset from the object's origin, scaled
    bool operator==(const ColliderShape&) const = default;
};

/// Base of every collider. A collider takes part in the physics world while
/// it is enabled on an active object, and follows its object's transform:
/// code, tweens and parents move it. Tag and layer are its object's.
class Collider : public Component {
  public:
    Vec3 center{0};
    bool isTrigger = false;

    ~Collider() override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    /// The world reads the shape and trigger flag again at the next fixed step.
    void fieldsChanged() override;

    /// The rigid body this collider belongs to: an enabled Rigidbody on its
    /// own object or the nearest parent that has one; null for none.
    Rigidbody* attachedRigidbody() const;
    /// The shape in world units for the object's current scale.
    virtual ColliderShape worldShape() const = 0;
    bool inWorld() const { return m_proxy != nullptr; }
    /// In the world, without a body, and never moved since it joined (what
    /// the navigation mesh is baked from).
    bool isStatic() const;

    static void reflect(TypeBuilder<Collider>& t);

  protected:
    /// Reports bad designer values (negative sizes) once, at creation.
    virtual void validate() const {}

  private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr;
    ColliderProxy* m_proxy = nullptr;
};

} // namespace tether
