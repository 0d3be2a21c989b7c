/*
 * Forwards the component's enable and disable callbacks to two scene events, invoking each only if
 * it tests as set.
 */
#include "player/Player_Event.h"

#include "platform/reflect/TypeRegistry.h"

namespace tether {

void Player_Event::onEnable() {
    if (OnActive) OnActive.invoke();
}

void Player_Event::onDisable() {
    if (OnDeactive) OnDeactive.invoke();
}

void Player_Event::reflect(TypeBuilder<Player_Event>& t) {
    t.event("OnActive", &Player_Event::OnActive).event("OnDeactive", &Player_Event::OnDeactive);
}

} // namespace tether
