#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;
class ClipTransition;

/// One clip's playback inside an AnimationPlayer.
class AnimState {
  public:
    const ClipTransition& transition() const { return *m_transition; }
    /// Seconds since the clip started.
    double time() const { return m_time; }
    /// Time over the clip's length: 0.5 halfway through, 1 at the end; it
    /// goes on growing past 1 (a looping clip in its second pass reads 1.x,
    /// a finished one-shot clip holds its last pose).
    float normalisedTime() const;
    float weight() const { return m_weight; }
    /// Calls `callback` once, in the first animation step after which the
    /// normalised time has reached `normalisedTime`. Replaces an earlier one;
    /// playing the state again clears it.
    void setCallback(float normalisedTime, std::function<void()> callback);

  private:
    friend class AnimationPlayer;
    explicit AnimState(const ClipTransition& t) : m_transition(&t) {}
    const ClipTransition* m_transition;
    double m_time = 0;
    float m_weight = 0;
    float m_target = 0;
    float m_fadeSpeed = 0; // weight per second
    bool m_active = false; // playing or fading out
    float m_callbackAt = 0;
    std::function<void()> m_callback;
};

/// Plays clip transitions with cross-fades. The played transition fades in
/// and every other one fades out at a fixed speed (a full fade in the
/// transition's fadeDuration), so a fade from a partial weight is shorter.
/// Animation advances right after the per-frame hooks (docs/frame-order.md).
class AnimationPlayer : public Component {
  public:
    /// Makes `t` the played clip. A clip that was not playing starts from its
    /// beginning; one already playing (or fading out) goes on from where it is.
    AnimState& play(const ClipTransition& t);
    AnimState& play(const ClipTransition& t, float fadeDuration);
    /// True while `t` is the played clip. A one-shot clip that has reached
    /// its end still counts as playing (it holds its last pose) until another
    /// clip is played or the player is stopped.
    bool isPlaying(const ClipTransition& t) const;
    /// Stops every clip at once.
    void stop();
    /// The played state, or null.
    AnimState* current() const { return m_current; }
    AnimState* state(const ClipTransition& t) const;
    std::string currentClip() const;
    float normalisedTime() const;

    /// One animation step (the animation service calls it).
    void advance(double dt);

    void onEnable() override;
    void onDisable() override;

    // Scene and scenario operations.
    void Play(ClipTransition* t) {
        if (t) play(*t);
    }
    bool IsPlaying(ClipTransition* t) { return t && isPlaying(*t); }
    void Stop() { stop(); }

    static void reflect(TypeBuilder<AnimationPlayer>& t);

  private:
    AnimState& stateFor(const ClipTransition& t);
    std::vector<std::unique_ptr<AnimState>> m_states;
    AnimState* m_current = nullptr;
};

} // namespace tether
