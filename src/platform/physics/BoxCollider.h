#pragma once
#include "platform/physics/Collider.h"

namespace tether {

/// A box of `size` around `center`, turning with its object.
class BoxCollider : public Collider {
  public:
    Vec3 size{1};

    ColliderShape worldShape() const override;
    static void reflect(TypeBuilder<BoxCollider>& t);

  protected:
    void validate() const override;
};

} // namespace tether
