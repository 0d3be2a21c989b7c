/*
 * Registers the fields of the shared render assets and checks the path a sprite names.
 */
#include "platform/gfx/RenderAssets.h"

#include "platform/core/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/ContentRoot.h"

namespace tether {

// An empty name passes without a message. A bad path is only logged: the asset keeps it, so later
// readers still see it.
void Sprite::validate() const {
    if (!file.empty() && !isContentPath(file))
        Log::error("Sprite.file: \"" + file +
                   "\" is not a file of the content folder (a relative path without \"..\")");
}

void Sprite::reflect(TypeBuilder<Sprite>& t) {
    t.field("file", &Sprite::file).validator(&Sprite::validate);
}

void RenderTexture::reflect(TypeBuilder<RenderTexture>& t) {
    t.field("width", &RenderTexture::width).field("height", &RenderTexture::height);
}

void Material::reflect(TypeBuilder<Material>& t) {
    t.field("color", &Material::color);
}

} // namespace tether
