#pragma once
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace tether {

template <class T>
class TypeBuilder;
class GameManager;

/// On an animator state: while the state plays, turns the player to face the
/// animator's child "LookAt", until the state has played past 95 %; then it
/// stores 1 under `pref_Key` and never acts again on this device.
class LookTowardAnimation : public StateMachineBehaviour {
  public:
    std::string pref_Key = "none";

    void onStateEnter(Animator& animator) override;
    void onStateUpdate(Animator& animator, float normalisedTime) override;

    static void reflect(TypeBuilder<LookTowardAnimation>& t);

  private:
    Ref<GameManager> m_manager;
    Ref<Transform> m_player;
    Ref<Transform> m_lookAtPoint;
};

} // namespace tether
