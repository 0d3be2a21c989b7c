#include "player/FirstPersonController.h"

#include "platform/reflect/TypeRegistry.h"

namespace tether {

void FirstPersonController::reflect(TypeBuilder<FirstPersonController>&) {}

} // namespace tether
