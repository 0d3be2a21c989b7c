#include "platform/gfx/RenderAssets.h"

#include "platform/reflect/TypeRegistry.h"

namespace tether {

void Sprite::reflect(TypeBuilder<Sprite>& t) {
    t.field("file", &Sprite::file);
}

void RenderTexture::reflect(TypeBuilder<RenderTexture>& t) {
    t.field("width", &RenderTexture::width).field("height", &RenderTexture::height);
}

void Material::reflect(TypeBuilder<Material>& t) {
    t.field("color", &Material::color);
}

} // namespace tether
