#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;

/// Base of the drawn widgets (Text, Image, RawImage). A graphic with
/// `raycastTarget` catches pointer rays over its rect, so that what lies
/// under it is not hit.
class Graphic : public Component {
  public:
    Color color;
    bool raycastTarget = true;

    static void reflect(TypeBuilder<Graphic>& t);
};

} // namespace tether
