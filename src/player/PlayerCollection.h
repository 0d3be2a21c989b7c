#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "player/Item.h"

namespace tether {

/// The player's inventory: item records in the order they were added.
class PlayerCollection : public Component {
  public:
    std::vector<Item*> Items;
    /// Debug request: remove the entry at `debugRemoveId` in the next frame.
    bool debugUpdateRemove = false;
    int debugRemoveId = 0;

    /// Counts up a record already held (the very same record); appends a new one.
    void AddItem(Item* item);
    /// Removes the first entry that is this record, if any.
    void Remove(Item* item);
    /// First entry whose `name` matches exactly, or null.
    Item* Get(std::string name);
    /// First entry with this `id`, or null.
    Item* Get(int id);

    void update() override;

    static void reflect(TypeBuilder<PlayerCollection>& t);
};

} // namespace tether
