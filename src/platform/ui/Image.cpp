/*
 * Registers an image's sprite and fill amount by name; the inherited graphic fields are not listed
 * here.
 */
#include "platform/ui/Image.h"

#include "platform/gfx/RenderAssets.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void Image::reflect(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite).field("fillAmount", &Image::fillAmount);
}

} // namespace tether
