#pragma once
#include "platform/core/Component.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

/// The boot scene's start-up: sets up the banner and the rewarded
/// interstitial, requests the first app-open ad and hands over to the next
/// scene in build order, all before its first frame.
class adinit : public Component {
  public:
    void start() override;

    static void reflect(TypeBuilder<adinit>& t);
};

} // namespace tether
