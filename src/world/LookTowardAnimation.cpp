/*
 * Turns the player towards a child of the animator while a state plays. Entering the state looks
 * up the player and the target; each update then checks the stored preference before it turns the
 * player.
 */
#include "world/LookTowardAnimation.h"

#include "flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void LookTowardAnimation::onStateEnter(Animator& animator) {
    m_manager = GameManager::instance;
    m_player = &m_manager->Player->transform();
    m_lookAtPoint = animator.transform().find("LookAt");
}

void LookTowardAnimation::onStateUpdate(Animator&, float normalisedTime) {
    if (PrefStore::getInt(pref_Key, 0) == 1) return;
    Transform* point = m_lookAtPoint.get();
    if (!point) {
        Log::error("Your Look At Point Find in Child");
        return;
    }
    m_player->lookAt(point->position());
    // At 0.96 the player is turned one last time and the 1 is stored, so the next update returns
    // at the top.
    if (normalisedTime > 0.95f) PrefStore::setInt(pref_Key, 1);
}

void LookTowardAnimation::reflect(TypeBuilder<LookTowardAnimation>& t) {
    t.field("pref_Key", &LookTowardAnimation::pref_Key);
}

} // namespace tether
