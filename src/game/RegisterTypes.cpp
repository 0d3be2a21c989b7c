#include "game/RegisterTypes.h"

#include "interaction/Applicables.h"
#include "interaction/InteractableObject.h"
#include "interaction/RequirementObj.h"
#include "platform/PlatformTypes.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/Item.h"
#include "player/PlayerCollection.h"

namespace tether {

void registerAllTypes(TypeRegistry& r) {
    registerPlatformTypes(r);
    // Game components, by subsystem. Bases come before the types that derive
    // from them.

    // Player
    r.asset<Item>("Item");
    r.component<PlayerCollection>("PlayerCollection");

    // Interaction
    r.abstractComponent<Applicables>("Applicables");
    r.component<InteractableObject>("InteractableObject");
    r.asset<RequirementObj>("RequirementObj");
}

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerAllTypes(TypeRegistry::global());
}

} // namespace tether
