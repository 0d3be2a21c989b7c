/*
 * Cross-fades clips by keeping one state per transition, with a weight that moves towards a
 * target. play sets targets and fade speeds; advance, called by the animation service while the
 * player is enabled, moves weights and times and fires callbacks. States are matched by the
 * transition's address and point to it, so a transition must stay in place for as long as the
 * player uses it.
 */
#include "platform/anim/AnimationPlayer.h"

#include <algorithm>

#include "platform/anim/AnimService.h"
#include "platform/anim/ClipTransition.h"
#include "platform/core/Engine.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void ClipTransition::reflect(TypeBuilder<ClipTransition>& t) {
    t.field("clip", &ClipTransition::clip)
        .field("length", &ClipTransition::length)
        .field("fadeDuration", &ClipTransition::fadeDuration)
        .field("loop", &ClipTransition::loop);
}

float AnimState::normalisedTime() const {
    const float length = m_transition->length;
    return length > 0 ? static_cast<float>(m_time / length) : 1.f;
}

void AnimState::setCallback(float normalisedTime, std::function<void()> callback) {
    m_callbackAt = normalisedTime;
    m_callback = std::move(callback);
}

AnimState& AnimationPlayer::stateFor(const ClipTransition& t) {
    if (AnimState* s = state(t)) return *s;
    // Each state is allocated on its own, so m_current and the references play returns stay valid
    // when m_states grows.
    m_states.push_back(std::unique_ptr<AnimState>(new AnimState(t)));
    return *m_states.back();
}

AnimState* AnimationPlayer::state(const ClipTransition& t) const {
    for (auto& s : m_states)
        if (s->m_transition == &t) return s.get();
    return nullptr;
}

AnimState& AnimationPlayer::play(const ClipTransition& t) {
    return play(t, t.fadeDuration);
}

AnimState& AnimationPlayer::play(const ClipTransition& t, float fadeDuration) {
    AnimState& s = stateFor(t);
    // A fade of 0.25 seconds gives a speed of 4 per second, so a clip at weight 0.5 needs only
    // 0.125 seconds to reach 1.
    const float speed = fadeDuration > 0 ? 1.f / fadeDuration : 0.f; // 0: at once
    for (auto& other : m_states) {
        other->m_target = 0;
        other->m_fadeSpeed = speed;
        if (speed == 0) other->m_weight = 0;
    }
    if (!s.m_active) s.m_time = 0;
    s.m_active = true;
    s.m_target = 1;
    if (speed == 0) s.m_weight = 1;
    s.m_callback = nullptr;
    m_current = &s;
    return s;
}

bool AnimationPlayer::isPlaying(const ClipTransition& t) const {
    return m_current && m_current->m_transition == &t;
}

void AnimationPlayer::stop() {
    for (auto& s : m_states) {
        s->m_active = false;
        s->m_weight = s->m_target = 0;
        s->m_time = 0;
        s->m_callback = nullptr;
    }
    m_current = nullptr;
}

std::string AnimationPlayer::currentClip() const {
    return m_current ? m_current->m_transition->clip : std::string();
}

float AnimationPlayer::normalisedTime() const {
    return m_current ? m_current->normalisedTime() : 0.f;
}

void AnimationPlayer::advance(double dt) {
    // The size is read each round because a callback may play a new clip; its state goes at the
    // end and is stepped in this same pass.
    for (size_t i = 0; i < m_states.size(); ++i) {
        AnimState& s = *m_states[i];
        if (!s.m_active) continue;
        const float step = s.m_fadeSpeed * static_cast<float>(dt);
        if (s.m_weight < s.m_target)
            s.m_weight = std::min(s.m_target, s.m_weight + step);
        else if (s.m_weight > s.m_target)
            s.m_weight = std::max(s.m_target, s.m_weight - step);
        // The target is checked too, since a clip just played can still be at weight 0 after a
        // step of zero time and must not be stopped.
        if (s.m_weight <= 0 && s.m_target <= 0) {
            s.m_active = false; // faded out: stopped
            s.m_time = 0;
            continue;
        }
        s.m_time += dt;
        if (s.m_callback && s.normalisedTime() >= s.m_callbackAt - 1e-6f) {
            // Emptied before the call, so the callback can set a new one on this state without it
            // being wiped afterwards.
            auto callback = std::move(s.m_callback);
            s.m_callback = nullptr;
            callback();
        }
    }
}

void AnimationPlayer::onEnable() {
    Engine::current().service<AnimService>().add(*this);
}

// The states are left as they are, so playback freezes while disabled and goes on after the next
// enable.
void AnimationPlayer::onDisable() {
    if (auto* service = Engine::current().findService<AnimService>()) service->remove(*this);
}

void AnimationPlayer::reflect(TypeBuilder<AnimationPlayer>& t) {
    t.method("Play", &AnimationPlayer::Play)
        .method("IsPlaying", &AnimationPlayer::IsPlaying)
        .method("Stop", &AnimationPlayer::Stop)
        .computed<std::string>("currentClip", [](AnimationPlayer& p) { return p.currentClip(); })
        .computed<float>("normalisedTime", [](AnimationPlayer& p) { return p.normalisedTime(); })
        .computed<float>(
            "weight", [](AnimationPlayer& p) { return p.current() ? p.current()->weight() : 0.f; });
}

} // namespace tether
