#pragma once
#include "platform/core/Component.h"
#include "platform/reflect/SceneEvent.h"

namespace tether {

template <class T>
class TypeBuilder;

/// Relays its object's activation to designer-wired lists: `OnActive` each
/// time it is enabled on an active object, `OnDeactive` each time it stops.
class Player_Event : public Component {
  public:
    SceneEvent OnActive;
    SceneEvent OnDeactive;

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<Player_Event>& t);
};

} // namespace tether
