/*
 * Registers the colour and ray-catching flag of a drawn widget for access by name.
 */
#include "platform/ui/Graphic.h"

#include "platform/reflect/TypeRegistry.h"

namespace tether {

void Graphic::reflect(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

} // namespace tether
