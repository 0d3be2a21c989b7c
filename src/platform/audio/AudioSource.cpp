#include "platform/audio/AudioSource.h"

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

namespace {

void trace(const char* what, const AudioSource& source, const AudioClip* clip) {
    if (!Trace::enabled()) return;
    std::string members = "\"audio\":\"" + std::string(what) +
                          "\",\"object\":" + jsonQuote(source.gameObject().path());
    if (clip) members += ",\"clip\":" + jsonQuote(clip->assetName());
    Trace::event(members);
}

/// Keeps the clock of every play, so that only sources that play are
/// visited each frame.
class AudioSystem : public System {
  public:
    explicit AudioSystem(Engine&) {}
    struct Play {
        Ref<Component> source;
        AudioClip* clip;
        double end; // on the audio clock
        bool oneShot;
    };

    void start(AudioSource& s, AudioClip* clip, bool oneShot) {
        if (!oneShot) stopMain(s);
        m_plays.push_back({&s, clip, m_clock + clip->length, oneShot});
    }

    bool stopAll(AudioSource& s) {
        bool any = false;
        for (auto& p : m_plays)
            if (p.source == &s && p.clip) {
                p.clip = nullptr;
                any = true;
            }
        return any;
    }

    bool playing(const AudioSource& s) const {
        for (auto& p : m_plays)
            if (p.source.get() == &s && p.clip) return true;
        return false;
    }

    // Audio keeps real time: a paused game clock does not hold a sound. The
    // clock moves at the start of each frame, so a clip of 0.1 s started in
    // any phase of a frame ends five 0.02 s frames later.
    void frameStart() override {
        Engine* e = Engine::currentOrNull();
        m_clock += e ? e->unscaledDeltaTime() : 0;
        for (size_t i = 0; i < m_plays.size(); ++i) {
            Play& p = m_plays[i];
            if (!p.clip || p.end > m_clock + 1e-6) continue;
            auto* s = static_cast<AudioSource*>(p.source.get());
            if (!s) {
                p.clip = nullptr;
            } else if (!p.oneShot && s->loop && p.clip->length > 0) {
                // The source's loop flag as it is now, at the clip's end.
                while (p.end <= m_clock + 1e-6)
                    p.end += p.clip->length;
            } else {
                AudioClip* clip = p.clip;
                p.clip = nullptr;
                trace("end", *s, clip);
            }
        }
        std::erase_if(m_plays, [](const Play& p) { return !p.clip; });
    }

  private:
    void stopMain(AudioSource& s) {
        for (auto& p : m_plays)
            if (p.source == &s && !p.oneShot) p.clip = nullptr;
    }
    std::vector<Play> m_plays;
    double m_clock = 0;
};

AudioSystem& audio() {
    return Engine::current().service<AudioSystem>();
}

} // namespace

void AudioSource::Play() {
    if (!clip) return;
    audio().start(*this, clip, false);
    trace("play", *this, clip);
}

void AudioSource::PlayOneShot(AudioClip* oneShot) {
    if (!oneShot) return;
    audio().start(*this, oneShot, true);
    trace("oneshot", *this, oneShot);
}

void AudioSource::Stop() {
    if (audio().stopAll(*this)) trace("stop", *this, clip);
}

bool AudioSource::isPlaying() const {
    Engine* e = Engine::currentOrNull();
    auto* s = e ? e->findService<AudioSystem>() : nullptr;
    return s && s->playing(*this);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::onDisable() {
    Stop();
}

void AudioSource::onDestroy() {
    if (Engine* e = Engine::currentOrNull())
        if (auto* s = e->findService<AudioSystem>()) s->stopAll(*this);
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("volume", &AudioSource::volume)
        .property("isPlaying", &AudioSource::isPlaying)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("PlayOneShot", &AudioSource::PlayOneShot);
}

} // namespace tether
