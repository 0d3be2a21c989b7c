#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Contact.h"
#include "platform/physics/Collider.h"

namespace tether {

/// Bits of the result of CharacterController::move.
enum CollisionFlags : uint32_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

/// An upright capsule moved only by `move`: it collides and slides along what
/// it meets, steps up ledges no higher than `stepOffset`, climbs slopes up to
/// `slopeLimit` degrees, and passes through triggers. Every collider it hits
/// while moving is reported to its object's components
/// (onControllerColliderHit). It turns with nothing: the capsule stays
/// upright and `center` is an offset in world axes.
class CharacterController : public Collider {
  public:
    float height = 2.0f;
    float radius = 0.5f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;
    /// Moves shorter than this are not made.
    float minMoveDistance = 0.0f;

    /// Moves by `motion` (world units), returning the CollisionFlags met.
    uint32_t move(const Vec3& motion);
    bool isGrounded() const { return m_grounded; }
    /// Displacement of the last move divided by its frame's delta time.
    Vec3 velocity() const { return m_velocity; }
    uint32_t collisionFlags() const { return m_flags; }

    ColliderShape worldShape() const override;
    static void reflect(TypeBuilder<CharacterController>& t);

  protected:
    void validate() const override;

  private:
    friend class PhysicsWorld;
    bool m_grounded = false;
    Vec3 m_velocity{0};
    uint32_t m_flags = 0;
    std::vector<ControllerColliderHit> m_hits;
    std::vector<Ref<Collider>> m_hitRefs;
};

} // namespace tether
