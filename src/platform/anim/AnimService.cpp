/*
 * Advances the registered players and then the animators once per frame, while letting them add or
 * remove entries during the pass.
 */
#include "platform/anim/AnimService.h"

#include <algorithm>

#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace tether {

template <class T>
void AnimService::removeFrom(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // While stepping, leave a hole so the indices of the pass stay valid.
    if (m_running)
        *it = nullptr;
    else
        list.erase(it);
}

void AnimService::remove(AnimationPlayer& p) {
    removeFrom(m_players, &p);
}
void AnimService::remove(Animator& a) {
    removeFrom(m_animators, &a);
}

void AnimService::afterUpdate(float) {
    const double dt = m_engine.deltaTime();
    m_running = true;
    // The count is taken before the loop, so a player added during this loop waits for the next
    // frame, while an animator added here is still stepped in this one. Indexing survives the
    // reallocation an add can cause.
    for (size_t i = 0, n = m_players.size(); i < n; ++i)
        if (AnimationPlayer* p = m_players[i])
            Engine::guarded(*p, "animation", [&] { p->advance(dt); });
    for (size_t i = 0, n = m_animators.size(); i < n; ++i)
        if (Animator* a = m_animators[i]) Engine::guarded(*a, "animation", [&] { a->advance(dt); });
    m_running = false;
    std::erase(m_players, nullptr);
    std::erase(m_animators, nullptr);
}

} // namespace tether
