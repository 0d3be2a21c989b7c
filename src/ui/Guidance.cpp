/*
 * Registers a guide page's text and picture by name for the reflection system.
 */
#include "ui/Guidance.h"

#include "platform/gfx/RenderAssets.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void Guidance::reflect(TypeBuilder<Guidance>& t) {
    t.field("txtDetails", &Guidance::txtDetails).field("spriteDetails", &Guidance::spriteDetails);
}

} // namespace tether
