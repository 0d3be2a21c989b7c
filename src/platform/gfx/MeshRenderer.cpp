#include "platform/gfx/MeshRenderer.h"

#include "platform/gfx/RenderAssets.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

Color MeshRenderer::sharedColor() const {
    return sharedMaterial ? sharedMaterial->color : color;
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("shape", &MeshRenderer::shape)
        .field("color", &MeshRenderer::color)
        .field("sharedMaterial", &MeshRenderer::sharedMaterial)
        .computed<Color>(
            "materialColor", [](MeshRenderer& m) { return m.materialColor(); },
            [](MeshRenderer& m, const Color& c) { m.setInstanceColor(c); });
}

} // namespace tether
