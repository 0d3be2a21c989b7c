/*
 * Registers the string, font size, alignment and line-overflow mode of a text widget by name; the
 * inherited graphic fields are not listed.
 */
#include "platform/ui/Text.h"

#include "platform/gfx/RenderAssets.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void Text::reflect(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("horizontalOverflow", &Text::horizontalOverflow);
}

} // namespace tether
