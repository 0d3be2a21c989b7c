#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;
class PhysicsWorld;
struct ColliderProxy;

enum class ForceMode {
    Force,          // newtons, over the next fixed step
    Acceleration,   // like Force, ignoring mass
    Impulse,        // an instant change of momentum
    VelocityChange, // like Impulse, ignoring mass
};

/// Makes the first collider on its object a body of the physics world.
/// Dynamic bodies move their object; kinematic ones follow it. Colliders on
/// child objects move with it and report it as their attached body.
class Rigidbody : public Component {
  public:
    ~Rigidbody() override;
    void awake() override;
    /// Logs a dynamic body without a positive mass.
    void validate() const;
    void onEnable() override;
    void onDisable() override;

    float mass() const { return m_mass; }
    void setMass(float mass);
    bool isKinematic() const { return m_isKinematic; }
    /// Switching a kinematic body dynamic takes effect at once, so an impulse
    /// applied right after it moves the body.
    void setIsKinematic(bool kinematic);
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool use);
    float drag = 0.0f;
    float angularDrag = 0.05f;

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& position,
                            ForceMode mode = ForceMode::Force);
    /// Whether the simulation has put the body to sleep (it has come to rest).
    bool isSleeping() const;
    /// Enabled on an active object (between onEnable and onDisable).
    bool live() const { return m_live; }

    static void reflect(TypeBuilder<Rigidbody>& t);

  private:
    friend class PhysicsWorld;
    void refresh();
    float m_mass = 1.0f;
    bool m_isKinematic = false;
    bool m_useGravity = true;
    bool m_live = false;
    ColliderProxy* m_proxy = nullptr; // the collider that carries the body
    // Pushes given before the body is in the world, applied when it is.
    Vec3 m_pendingImpulse{0};
    Vec3 m_pendingTorque{0};
    Vec3 m_pendingForce{0};
};

} // namespace tether
