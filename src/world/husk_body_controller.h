#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace tether {

template <class T>
class TypeBuilder;
class AnimationPlayer;
class ClipTransition;
class GameManager;
class NavMeshAgent;

/// The monster. It stands idle for 2 s, then every 5 s sets its agent's
/// destination to where the player is at that moment. Touching the player
/// fails the chapter; the level's events can send it to a point (it chases
/// again 0.8 s later) or to its death point, which completes the chapter.
class husk_body_controller : public Component {
  public:
    /// At start, turn the player to face the monster.
    bool useLookAt = false;
    Ref<NavMeshAgent> agent;
    Ref<AnimationPlayer> animator;
    ClipTransition* idle = nullptr;
    ClipTransition* walk = nullptr;
    ClipTransition* death = nullptr;

    /// One chase step (called by name every 5 s).
    void ChasePlayer();
    /// Walks no more, jumps to `deathPoint` after 0.4 s and dies there.
    void SetSpecificPosition(Transform* deathPoint);
    /// Jumps to `Point` after 0.4 s and chases again 0.4 s later.
    void SetSpecificPosition2(Transform* Point);
    void OnHandHit();
    bool isChasing() const { return m_isChasing; }

    void start() override;
    void onDisable() override;
    void onCollisionEnter(const Collision& collision) override;

    static void reflect(TypeBuilder<husk_body_controller>& t);

  private:
    void playUnlessPlaying(ClipTransition* clip);
    void turnPlayerToMe();
    Routine deathRoutine(Ref<Transform> deathPoint);
    Routine relocationRoutine(Ref<Transform> point);

    Ref<Transform> m_playerTransform;
    Ref<GameManager> m_gameManager;
    bool m_isChasing = false;
};

} // namespace tether
