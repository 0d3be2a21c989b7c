#pragma once
#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;

/// The player's body controller: walks the character controller from the
/// stick and jumps. The chapter controller switches it off while the player
/// is being placed and on again afterwards (its enabled flag is the switch).
class FirstPersonController : public Component {
  public:
    static void reflect(TypeBuilder<FirstPersonController>& t);
};

} // namespace tether
