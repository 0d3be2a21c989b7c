/*
 * Gives the box in scaled form for physics and baking, and reports negative sizes without altering
 * them.
 */
#include "platform/physics/BoxCollider.h"

#include <cstdio>
#include <string>

#include "platform/physics/BadValue.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

ColliderShape BoxCollider::worldShape() const {
    const Vec3 scale = glm::abs(transform().lossyScale());
    ColliderShape s;
    s.kind = ColliderShape::Box;
    // Size (-2, 1, 1) at scale 3 gives (3, 1.5, 1.5). The floor keeps a flat box from having no
    // thickness.
    s.halfExtents = glm::max(glm::abs(size) * scale * 0.5f, Vec3(1e-3f));
    // Uses the signed scale, so a mirrored object mirrors its offset too. Rotation is left to the
    // caller.
    s.center = center * transform().lossyScale();
    return s;
}

void BoxCollider::validate() const {
    if (size.x < 0 || size.y < 0 || size.z < 0)
        reportBadValue(*this, "BoxCollider", "size",
                       std::string("a size is negative ")
                           .append(valueText(size))
                           .append("; its absolute value is used"));
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    t.field<Vec3>("center", &BoxCollider::center)
        .field("size", &BoxCollider::size)
        .field<bool>("isTrigger", &BoxCollider::isTrigger);
}

} // namespace tether
