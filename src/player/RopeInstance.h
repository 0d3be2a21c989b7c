#pragma once
#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;

/// On a body: when it collides with a collider tagged "RopeBander", its
/// object jumps to the first contact point.
class RopeInstance : public Component {
  public:
    void onCollisionEnter(const Collision& collision) override;
    static void reflect(TypeBuilder<RopeInstance>&) {}
};

} // namespace tether
