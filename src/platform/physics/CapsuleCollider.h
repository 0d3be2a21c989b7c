#pragma once
#include "platform/physics/Collider.h"

namespace tether {

/// An upright capsule (along the object's y axis): `height` counts both caps,
/// and is never less than the diameter.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;

    ColliderShape worldShape() const override;
    static void reflect(TypeBuilder<CapsuleCollider>& t);

  protected:
    void validate() const override;
};

} // namespace tether
