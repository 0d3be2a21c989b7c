#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DataAsset.h"

namespace tether {

template <class T>
class TypeBuilder;
class Animator;

/// Script attached to an animator state. Each type registers as a data
/// asset (bases first: StateMachineBehaviour, then the behaviour) with its
/// own fields; every animator gets its own copy of each, so run-time state
/// kept in a behaviour is per animator.
class StateMachineBehaviour : public DataAsset {
  public:
    /// In the first animation step of the state.
    virtual void onStateEnter(Animator& animator) { (void)animator; }
    /// In every later step while the state plays.
    virtual void onStateUpdate(Animator& animator, float normalisedTime) {
        (void)animator;
        (void)normalisedTime;
    }
    /// When another state is entered.
    virtual void onStateExit(Animator& animator) { (void)animator; }

    static void reflect(TypeBuilder<StateMachineBehaviour>&) {}
};

/// One named state of an animator controller.
struct AnimatorStateData {
    std::string name;
    float length = 1; ///< seconds of the state's clip
    bool loop = false;
    std::vector<StateMachineBehaviour*> behaviours;

    static void reflect(TypeBuilder<AnimatorStateData>& t);
};

/// The states an animator can play.
class AnimatorController : public DataAsset {
  public:
    std::vector<AnimatorStateData> states;
    /// The state entered when the animator starts; empty: the first state.
    std::string defaultState;

    const AnimatorStateData* find(std::string_view name) const;
    static void reflect(TypeBuilder<AnimatorController>& t);
};

/// Plays the states of its controller and runs their behaviours: enter in the
/// first animation step of a state, update with the normalised time in each
/// later one, exit when another state is entered. Behaviours reach the
/// animator (and through it its transform and object).
class Animator : public Component {
  public:
    AnimatorController* controller = nullptr;

    /// Enters `stateName` at the next animation step (an unknown name is
    /// logged and changes nothing).
    void Play(std::string stateName);
    std::string currentState() const;
    float normalisedTime() const;

    /// One animation step (the animation service calls it).
    void advance(double dt);

    void start() override;
    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<Animator>& t);

  private:
    struct StateRun {
        const AnimatorStateData* data = nullptr;
        std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
    };
    StateRun* runFor(const AnimatorStateData& data);
    void exitCurrent();

    std::vector<std::unique_ptr<StateRun>> m_runs;
    StateRun* m_current = nullptr;
    StateRun* m_pending = nullptr;
    bool m_entered = false;
    double m_time = 0;
};

} // namespace tether
