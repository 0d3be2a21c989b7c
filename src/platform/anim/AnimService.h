#pragma once
#include <vector>

#include "platform/core/System.h"

namespace tether {

class Engine;
class AnimationPlayer;
class Animator;

/// Steps every enabled clip player and animator right after the per-frame
/// hooks (phase 6), so that a clip played in an update advances in the same
/// frame whatever the order of the updates. Engine-owned (Engine::service).
class AnimService : public System {
  public:
    explicit AnimService(Engine& engine) : m_engine(engine) {}
    void afterUpdate(float dt) override;

    void add(AnimationPlayer& p) { m_players.push_back(&p); }
    void remove(AnimationPlayer& p);
    void add(Animator& a) { m_animators.push_back(&a); }
    void remove(Animator& a);

  private:
    template <class T>
    void removeFrom(std::vector<T*>& list, T* item);
    Engine& m_engine;
    std::vector<AnimationPlayer*> m_players;
    std::vector<Animator*> m_animators;
    bool m_running = false;
};

} // namespace tether
