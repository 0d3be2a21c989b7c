/*
 * Turns a sphere's local radius and center into a world-scaled shape, and reports negative radii.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BadValue.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

ColliderShape SphereCollider::worldShape() const {
    const Vec3 scale = glm::abs(transform().lossyScale());
    ColliderShape s;
    s.kind = ColliderShape::Sphere;
    // A sphere can't stretch, so the largest axis wins: radius 0.5 at scale (-2, 1, 3) gives 1.5.
    // The floor keeps a zero radius or scale from yielding an empty shape.
    s.radius = std::max(std::abs(radius) * std::max({scale.x, scale.y, scale.z}), 1e-3f);
    // Uses the signed scale, so mirroring an object also mirrors its offset.
    s.center = center * transform().lossyScale();
    return s;
}

void SphereCollider::validate() const {
    if (radius < 0)
        reportBadValue(*this, "SphereCollider", "radius",
                       std::string("negative radius ")
                           .append(valueText(radius))
                           .append("; its absolute value is used"));
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    t.field<Vec3>("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius)
        .field<bool>("isTrigger", &SphereCollider::isTrigger);
}

} // namespace tether
