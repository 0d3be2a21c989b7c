/*
 * Registers the shown texture by name; the inherited graphic fields are not listed here.
 */
#include "platform/ui/RawImage.h"

#include "platform/gfx/RenderAssets.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void RawImage::reflect(TypeBuilder<RawImage>& t) {
    t.field("texture", &RawImage::texture);
}

} // namespace tether
