#pragma once
#include "platform/physics/Collider.h"

namespace tether {

/// A sphere of `radius` around `center`; the largest axis of the object's
/// scale scales it.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    ColliderShape worldShape() const override;
    static void reflect(TypeBuilder<SphereCollider>& t);

  protected:
    void validate() const override;
};

} // namespace tether
