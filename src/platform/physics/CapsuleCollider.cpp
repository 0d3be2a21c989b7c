/*
 * Gives the capsule in scaled form, always usable whatever the fields hold, and reports negative
 * fields without altering them.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BadValue.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

ColliderShape CapsuleCollider::worldShape() const {
    const Vec3 scale = glm::abs(transform().lossyScale());
    ColliderShape s;
    s.kind = ColliderShape::Capsule;
    // A capsule stays round, so the larger sideways scale wins: radius 0.5 at scale (2, 1, 3)
    // becomes 1.5.
    s.radius = std::max(std::abs(radius) * std::max(scale.x, scale.z), 1e-3f);
    // The height includes both round ends and can't be less than the diameter. Height 2 with that
    // radius becomes 3, which is a sphere.
    s.height = std::max(std::abs(height) * scale.y, 2 * s.radius);
    // The sign of the scale is kept here, unlike above, so mirroring moves the centre to the other
    // side.
    s.center = center * transform().lossyScale();
    return s;
}

void CapsuleCollider::validate() const {
    if (radius < 0)
        reportBadValue(*this, "CapsuleCollider", "radius",
                       std::string("negative radius ")
                           .append(valueText(radius))
                           .append("; its absolute value is used"));
    if (height < 0)
        reportBadValue(*this, "CapsuleCollider", "height",
                       std::string("negative height ")
                           .append(valueText(height))
                           .append("; its absolute value is used"));
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    t.field<Vec3>("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field<bool>("isTrigger", &CapsuleCollider::isTrigger);
}

} // namespace tether
