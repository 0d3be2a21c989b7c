#pragma once
#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;

/// Spins its object about its own z axis at 25 degrees per second, for ever.
class rotateObj : public Component {
  public:
    void update() override;
    static void reflect(TypeBuilder<rotateObj>&) {}
};

} // namespace tether
