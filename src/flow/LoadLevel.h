#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

/// Starts the ad formats a menu needs (the rewarded interstitial, the banner)
/// and loads the scene named `loadLevel` when a button asks for it.
class LoadLevel : public Component {
  public:
    std::string loadLevel;

    void awake() override;
    void start() override;
    void _LoadLevel();

    static void reflect(TypeBuilder<LoadLevel>& t);
};

} // namespace tether
