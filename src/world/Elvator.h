#pragma once
#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;

/// The elevator car. A ride is requested by setting a floor's flag; the car
/// consumes a set flag in its next per-frame step.
class Elvator : public Component {
  public:
    bool gotofloorPos2 = false;
    bool gotofloorNeg1 = false;
    bool gotofloorNeg2 = false;

    static void reflect(TypeBuilder<Elvator>& t);
};

} // namespace tether
