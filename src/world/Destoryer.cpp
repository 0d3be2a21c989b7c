/*
 * Asks the engine to destroy the owning object on each enable, passing timer as the delay.
 */
#include "world/Destoryer.h"

#include "platform/core/Engine.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void Destoryer::onEnable() {
    Engine::current().destroy(gameObject(), timer);
}

void Destoryer::reflect(TypeBuilder<Destoryer>& t) {
    t.field("timer", &Destoryer::timer);
}

} // namespace tether
