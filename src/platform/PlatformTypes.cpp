#include "platform/PlatformTypes.h"

#include "platform/reflect/TypeRegistry.h"

namespace tether {

void registerPlatformTypes(TypeRegistry& r) {
    // Each service adds its types here, bases first.
    (void)r;
}

} // namespace tether
