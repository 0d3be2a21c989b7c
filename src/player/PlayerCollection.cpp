/*
 * Keeps the held records as a flat list of pointers and searches it from the front for each
 * operation. Adding and removing compare pointers, while both lookups compare a field of the
 * record and skip null entries. The per-frame update serves a removal requested through the debug
 * fields.
 */
#include "player/PlayerCollection.h"

#include <algorithm>

#include "platform/reflect/TypeRegistry.h"

namespace tether {

void PlayerCollection::AddItem(Item* item) {
    if (!item) return;
    if (std::find(Items.begin(), Items.end(), item) != Items.end()) {
        // Identity is the pointer, not the id, so two distinct records with equal ids take two
        // entries.
        ++item->count;
        return;
    }
    Items.push_back(item);
}

void PlayerCollection::Remove(Item* item) {
    auto it = std::find(Items.begin(), Items.end(), item);
    // The entry goes whatever its count, and later entries move down one index.
    if (it != Items.end()) Items.erase(it);
}

Item* PlayerCollection::Get(std::string name) {
    for (Item* item : Items)
        if (item && item->name == name) return item;
    return nullptr;
}

Item* PlayerCollection::Get(int id) {
    for (Item* item : Items)
        if (item && item->id == id) return item;
    return nullptr;
}

void PlayerCollection::update() {
    if (!debugUpdateRemove) return;
    // The value is a list index here, not an item's id: with three entries 0 to 2 remove
    // something, and any other value only clears the request.
    if (debugRemoveId >= 0 && static_cast<size_t>(debugRemoveId) < Items.size())
        Remove(Items[static_cast<size_t>(debugRemoveId)]);
    debugUpdateRemove = false;
}

void PlayerCollection::reflect(TypeBuilder<PlayerCollection>& t) {
    t.field("Items", &PlayerCollection::Items)
        .field("debugUpdateRemove", &PlayerCollection::debugUpdateRemove)
        .field("debugRemoveId", &PlayerCollection::debugRemoveId)
        .method("AddItem", &PlayerCollection::AddItem)
        .method("Remove", &PlayerCollection::Remove)
        .method("Get",
                static_cast<Item* (PlayerCollection::*)(std::string)>(&PlayerCollection::Get))
        .method("Get", static_cast<Item* (PlayerCollection::*)(int)>(&PlayerCollection::Get));
}

} // namespace tether
