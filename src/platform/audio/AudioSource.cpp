#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/gfx/Camera.h"
#include "platform/physics/BadValue.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Canvas.h"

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
/// visited each frame. With an output attached (the window), each play also
/// has a voice that starts, stops and changes gain with it.
class AudioSystem : public System {
  public:
    explicit AudioSystem(Engine&) {}
    struct Play {
        Ref<Component> source;
        AudioClip* clip;
        double end; // on the audio clock
        bool oneShot;
        int voice = 0;           // the output's, 0 when silent
        bool voiceLoops = false; // the voice repeats by itself
    };

    void start(AudioSource& s, AudioClip* clip, bool oneShot) {
        if (!oneShot) stopMain(s);
        m_plays.push_back({&s, clip, m_clock + clip->length, oneShot});
        startVoice(m_plays.back(), s);
    }

    bool stopAll(AudioSource& s) {
        bool any = false;
        for (auto& p : m_plays)
            if (p.source == &s && p.clip) {
                silence(p);
                any = true;
            }
        return any;
    }

    bool playing(const AudioSource& s) const {
        for (auto& p : m_plays)
            if (p.source.get() == &s && p.clip) return true;
        return false;
    }

    void setOutput(AudioOutput* output) {
        if (output == m_output) return;
        for (auto& p : m_plays)
            stopVoice(p);
        m_output = output;
        m_camera = nullptr;
        // What plays already is heard from now on, from its start.
        findListener();
        for (auto& p : m_plays)
            if (auto* s = static_cast<AudioSource*>(p.source.get()); s && p.clip) startVoice(p, *s);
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
                silence(p);
            } else if (!p.oneShot && s->loop && p.clip->length > 0) {
                // The source's loop flag as it is now, at the clip's end.
                while (p.end <= m_clock + 1e-6)
                    p.end += p.clip->length;
                // Looping was switched on while it played: the voice begins again.
                if (m_output && !p.voiceLoops) {
                    stopVoice(p);
                    startVoice(p, *s);
                }
            } else {
                AudioClip* clip = p.clip;
                silence(p);
                trace("end", *s, clip);
            }
        }
        std::erase_if(m_plays, [](const Play& p) { return !p.clip; });
    }

    void sceneLoaded() override { m_camera = nullptr; }

    // After all of the frame's work: voices follow their sources' volume and
    // where they are relative to the listener.
    void frameEnd() override {
        if (!m_output || m_plays.empty()) return;
        findListener();
        for (auto& p : m_plays) {
            auto* s = static_cast<AudioSource*>(p.source.get());
            if (p.voice && s) m_output->setGain(p.voice, s->gainAt(m_listener));
        }
    }

  private:
    void stopMain(AudioSource& s) {
        for (auto& p : m_plays)
            if (p.source == &s && !p.oneShot) silence(p);
    }
    void silence(Play& p) {
        stopVoice(p);
        p.clip = nullptr;
    }
    void startVoice(Play& p, const AudioSource& s) {
        if (!m_output) return;
        p.voiceLoops = !p.oneShot && s.loop;
        p.voice = m_output->start(*p.clip, p.voiceLoops, s.gainAt(m_listener));
    }
    void stopVoice(Play& p) {
        if (m_output && p.voice) m_output->stop(p.voice);
        p.voice = 0;
    }
    // The main camera is looked for again only when it went away or out of
    // play, or a scene was loaded: not a search of every object per frame.
    void findListener() {
        auto* camera = static_cast<Camera*>(m_camera.get());
        if (!camera || !camera->isActive()) {
            camera = Camera::main();
            m_camera = camera;
        }
        if (camera) m_listener = camera->gameObject().transform().position();
    }

    std::vector<Play> m_plays;
    double m_clock = 0;
    AudioOutput* m_output = nullptr;
    Ref<Component> m_camera;
    Vec3 m_listener{0};
};

AudioSystem& audio() {
    return Engine::current().service<AudioSystem>();
}

} // namespace

void setAudioOutput(Engine& engine, AudioOutput* output) {
    if (!output && !engine.findService<AudioSystem>()) return;
    engine.service<AudioSystem>().setOutput(output);
}

float AudioSource::gainAt(const Vec3& listener) const {
    const float level = std::clamp(volume, 0.f, 1.f);
    const float blend = std::clamp(spatialBlend, 0.f, 1.f);
    if (blend == 0 || Canvas::of(gameObject())) return level;
    const float d = glm::length(gameObject().transform().position() - listener);
    const float near = std::max(minDistance, 0.f);
    const float far = std::max(maxDistance, near);
    float falloff = 1;
    if (d >= far)
        falloff = d > near ? 0.f : 1.f; // far == near: a hard edge
    else if (d > near)
        falloff = (far - d) / (far - near);
    return level * ((1 - blend) + blend * falloff);
}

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

void AudioSource::awake() {
    validate();
}

void AudioSource::validate() const {
    if (volume < 0 || volume > 1)
        reportBadValue(*this, "AudioSource", "volume",
                       "outside 0..1 (got " + valueText(volume) + "); it is clamped");
    if (minDistance < 0)
        reportBadValue(*this, "AudioSource", "minDistance",
                       "negative value " + valueText(minDistance) + "; 0 is used");
    if (maxDistance < minDistance)
        reportBadValue(*this, "AudioSource", "maxDistance",
                       "below minDistance (" + valueText(maxDistance) + " < " +
                           valueText(minDistance) + "); minDistance is used");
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
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .property("isPlaying", &AudioSource::isPlaying)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("PlayOneShot", &AudioSource::PlayOneShot)
        .validator(&AudioSource::validate);
}

} // namespace tether
