/*
 * Finds the camera the player sees through and keeps the engine's Drawables list in step with
 * which cameras are enabled. onEnable adds a camera and onDisable removes it, so main needs to
 * look only at that list. Without a current engine or its Drawables, main returns null.
 */
#include "platform/gfx/Camera.h"

#include "platform/core/Engine.h"
#include "platform/gfx/Drawables.h"
#include "platform/gfx/RenderAssets.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

// The enabled cameras are listed in hierarchy order: no walk of the scene.
Camera* Camera::main() {
    Engine* engine = Engine::currentOrNull();
    Drawables* drawables = engine ? Drawables::find(*engine) : nullptr;
    if (!drawables) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : drawables->cameras()) {
        const GameObject& o = c->gameObject();
        // A camera queued for destruction can still be listed, so it is passed over here.
        if (c->destroyQueued() || o.destroyQueued()) continue;
        if (o.compareTag("MainCamera")) return c;
        // Only the first untagged camera is remembered; the loop goes on because a tagged one
        // later in the list still wins.
        if (!first) first = c;
    }
    return first;
}

void Camera::onEnable() {
    Drawables::of(gameObject().engine()).add(*this);
}

void Camera::onDisable() {
    // Uses find and checks for null, so disabling a camera when there is no Drawables does
    // nothing.
    if (Drawables* d = Drawables::find(gameObject().engine())) d->remove(*this);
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
