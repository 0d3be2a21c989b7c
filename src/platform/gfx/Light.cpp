#include "platform/gfx/Light.h"

#include "platform/reflect/TypeRegistry.h"

namespace tether {

void Light::reflect(TypeBuilder<Light>& t) {
    t.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle);
}

} // namespace tether
