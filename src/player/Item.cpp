/*
 * Registers an item's fields by name, including the count that changes on the shared record during
 * play.
 */
#include "player/Item.h"

#include "platform/reflect/TypeRegistry.h"

namespace tether {

void Item::reflect(TypeBuilder<Item>& t) {
    t.field("isGetable", &Item::isGetable)
        .field("id", &Item::id)
        .field("count", &Item::count)
        .field("name", &Item::name)
        .field("msg", &Item::msg);
}

} // namespace tether
