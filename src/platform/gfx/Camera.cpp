#include "platform/gfx/Camera.h"

#include "platform/core/Engine.h"
#include "platform/gfx/RenderAssets.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

Camera* Camera::main() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    engine->forEachObject([&](GameObject& o) {
        if (tagged || !o.activeInHierarchy() || o.destroyQueued()) return;
        for (Camera* c : o.getComponents<Camera>()) {
            if (!c->enabled()) continue;
            if (!first) first = c;
            if (o.compareTag("MainCamera")) {
                tagged = c;
                return;
            }
        }
    });
    return tagged ? tagged : first;
}

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("targetTexture", &Camera::targetTexture)
        .property("isActive", &Camera::isActive);
}

} // namespace tether
