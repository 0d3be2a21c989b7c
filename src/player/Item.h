#pragma once
#include <string>

#include "platform/core/DataAsset.h"

namespace tether {

template <class T>
class TypeBuilder;

/// Something the player can take, shared by reference between pick-ups,
/// requirements, the message box and the inventory. `count` changes on the
/// shared record while the game runs and is never stored.
class Item : public DataAsset {
  public:
    bool isGetable = false;
    int id = 0;
    int count = 0;
    /// Display name (the message box title), separate from the asset's key.
    std::string name;
    std::string msg;

    static void reflect(TypeBuilder<Item>& t);
};

} // namespace tether
