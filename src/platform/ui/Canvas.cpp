/*
 * Finds the canvas an object belongs to by walking up its parents, and registers enabled canvases:
 * onEnable enters one with the event system and the drawables, onDisable takes it out of both.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Drawables.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/EventSystem.h"

namespace tether {

Canvas* Canvas::of(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* Canvas::rootOf(const GameObject& object) {
    Canvas* root = nullptr;
    // Does not stop at a match: a canvas further up replaces the one found before. With canvas B
    // nested under canvas A, an object under B gets A here but B from of().
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) root = c;
    return root;
}

void Canvas::awake() {
    Engine::current().service<EventSystem>();
}

void Canvas::onEnable() {
    EventSystem::addCanvas(*this);
    Drawables::of(gameObject().engine()).add(*this);
}

void Canvas::onDisable() {
    EventSystem::removeCanvas(*this);
    if (Drawables* d = Drawables::find(gameObject().engine())) d->remove(*this);
}

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("renderMode", &Canvas::renderMode)
        .field("worldCamera", &Canvas::worldCamera)
        .field("scaleFactor", &Canvas::scaleFactor)
        .field("sortingOrder", &Canvas::sortingOrder);
}

} // namespace tether
