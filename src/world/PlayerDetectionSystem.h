#pragma once
#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;

/// A trigger that lets loose ground pieces fall: a collider tagged "ground"
/// that enters it has its body made non-kinematic.
class PlayerDetectionSystem : public Component {
  public:
    void onTriggerEnter(Collider& other) override;
    static void reflect(TypeBuilder<PlayerDetectionSystem>&) {}
};

} // namespace tether
