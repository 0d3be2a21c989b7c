#include "game/RegisterTypes.h"

#include "platform/PlatformTypes.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void registerAllTypes(TypeRegistry& r) {
    registerPlatformTypes(r);
    // Game components, by subsystem. Bases come before the types that derive
    // from them.
    (void)r;
}

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerAllTypes(TypeRegistry::global());
}

} // namespace tether
