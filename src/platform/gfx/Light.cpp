/*
 * Keeps a light listed in the engine's Drawables while it is enabled, and names its fields for
 * reflection.
 */
#include "platform/gfx/Light.h"

#include "platform/core/GameObject.h"
#include "platform/gfx/Drawables.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void Light::onEnable() {
    Drawables::of(gameObject().engine()).add(*this);
}

void Light::onDisable() {
    // Uses find, not of, so that leaving never creates the lists.
    if (Drawables* d = Drawables::find(gameObject().engine())) d->remove(*this);
}

void Light::reflect(TypeBuilder<Light>& t) {
    t.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle);
}

} // namespace tether
