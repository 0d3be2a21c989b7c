/*
 * Resolves the colour a mesh shares, lists the mesh for drawing while enabled, and exposes its
 * fields.
 */
#include "platform/gfx/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/gfx/Drawables.h"
#include "platform/gfx/RenderAssets.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

Color MeshRenderer::sharedColor() const {
    return sharedMaterial ? sharedMaterial->color : color;
}

void MeshRenderer::onEnable() {
    Drawables::of(gameObject().engine()).add(*this);
}

void MeshRenderer::onDisable() {
    if (Drawables* d = Drawables::find(gameObject().engine())) d->remove(*this);
}

// Writing "materialColor" goes through setInstanceColor and so detaches the object from its shared
// material; writing "color" alone does not.
void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("shape", &MeshRenderer::shape)
        .field("color", &MeshRenderer::color)
        .field("sharedMaterial", &MeshRenderer::sharedMaterial)
        .computed<Color>(
            "materialColor", [](MeshRenderer& m) { return m.materialColor(); },
            [](MeshRenderer& m, const Color& c) { m.setInstanceColor(c); });
}

} // namespace tether
