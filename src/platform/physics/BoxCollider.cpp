#include "platform/physics/BoxCollider.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

namespace {
std::string text(const Vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}
} // namespace

ColliderShape BoxCollider::worldShape() const {
    const Vec3 scale = glm::abs(transform().lossyScale());
    ColliderShape s;
    s.kind = ColliderShape::Box;
    s.halfExtents = glm::max(glm::abs(size) * scale * 0.5f, Vec3(1e-3f));
    s.center = center * transform().lossyScale();
    return s;
}

void BoxCollider::validate() const {
    if (size.x < 0 || size.y < 0 || size.z < 0)
        Log::error(gameObject().path() + ": BoxCollider.size: a size is negative " + text(size) +
                   "; its absolute value is used");
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    t.field<Vec3>("center", &BoxCollider::center)
        .field("size", &BoxCollider::size)
        .field<bool>("isTrigger", &BoxCollider::isTrigger);
}

} // namespace tether
