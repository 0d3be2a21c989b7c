#pragma once
#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;

/// Removes its own object `timer` seconds after each time it is switched on
/// (the earliest removal wins). With a timer of 0 the object goes at the end
/// of the frame, after the frame's per-frame steps.
class Destoryer : public Component {
  public:
    float timer = 0;

    void onEnable() override;
    static void reflect(TypeBuilder<Destoryer>& t);
};

} // namespace tether
