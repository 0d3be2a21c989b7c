#include "platform/audio/SdlMixerOutput.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipFile.h"
#include "platform/core/Log.h"
#include "platform/scene/ContentRoot.h"

namespace tether {

struct SdlMixerOutput::State {
    bool open = false;
    bool warned = false; // the one "no device" warning
    // By file; null for a file that cannot be played: its error was logged once.
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    std::vector<int> voiceOf; // per channel: the voice last started on it
    int lastVoice = 0;
    bool warnedFull = false;

    // The channel still playing `voice`, or -1.
    int channelOf(int voice) const {
        if (!open || voice <= 0) return -1;
        for (size_t c = 0; c < voiceOf.size(); ++c)
            if (voiceOf[c] == voice) return Mix_Playing(static_cast<int>(c)) ? int(c) : -1;
        return -1;
    }

    // The file's sound, read on first use; null when it cannot be played
    // (said once). Without a device the file is still looked at, so that a
    // missing clip is the same one error with or without sound.
    Mix_Chunk* chunkOf(const AudioClip& clip) {
        if (auto it = chunks.find(clip.file); it != chunks.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        std::string why;
        ClipFileInfo info;
        if (!isContentPath(clip.file)) {
            why = "is not a file of the content folder";
        } else if (readClipFileInfo(contentFile(clip.file), info, why) && open) {
            chunk = Mix_LoadWAV(contentFile(clip.file).c_str());
            if (!chunk) why = std::string("cannot be played (") + Mix_GetError() + ")";
        }
        if (!why.empty())
            Log::error("audio: clip \"" + clip.assetName() + "\": \"" + clip.file + "\" " + why +
                       "; it stays silent");
        chunks.emplace(clip.file, chunk);
        return chunk;
    }
};

namespace {
int mixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME));
}
} // namespace

SdlMixerOutput::SdlMixerOutput() : m(std::make_unique<State>()) {}

SdlMixerOutput::~SdlMixerOutput() {
    close();
}

bool SdlMixerOutput::open() {
    if (m->open) return true;
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
    } else {
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            m->open = true;
        } else {
            why = Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!m->open) {
        if (!m->warned) Log::warning("audio: no sound device (" + why + "); playing silently");
        m->warned = true;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    m->voiceOf.assign(kChannels, 0);
    return true;
}

void SdlMixerOutput::close() {
    if (!m->open) return;
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : m->chunks)
        if (chunk) Mix_FreeChunk(chunk);
    m->chunks.clear();
    m->voiceOf.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m->open = false;
}

bool SdlMixerOutput::isOpen() const {
    return m->open;
}

int SdlMixerOutput::start(const AudioClip& clip, bool loop, float gain) {
    if (clip.file.empty()) return 0;
    Mix_Chunk* chunk = m->chunkOf(clip);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(m->voiceOf.size())) {
        // Every channel is busy: this play is not heard (said once a run).
        if (!m->warnedFull)
            Log::warning("audio: more than " + std::to_string(kChannels) +
                         " sounds at once; the newest are not heard");
        m->warnedFull = true;
        return 0;
    }
    Mix_Volume(channel, mixVolume(gain));
    const int voice = ++m->lastVoice;
    m->voiceOf[static_cast<size_t>(channel)] = voice;
    return voice;
}

void SdlMixerOutput::setGain(int voice, float gain) {
    if (const int c = m->channelOf(voice); c >= 0) Mix_Volume(c, mixVolume(gain));
}

void SdlMixerOutput::stop(int voice) {
    if (const int c = m->channelOf(voice); c >= 0) Mix_HaltChannel(c);
}

bool SdlMixerOutput::isPlaying(int voice) const {
    return m->channelOf(voice) >= 0;
}

float SdlMixerOutput::gainOf(int voice) const {
    const int c = m->channelOf(voice);
    return c < 0 ? -1.f : static_cast<float>(Mix_Volume(c, -1)) / MIX_MAX_VOLUME;
}

int SdlMixerOutput::voicesPlaying() const {
    return m->open ? Mix_Playing(-1) : 0;
}

int SdlMixerOutput::clipsLoaded() const {
    return static_cast<int>(m->chunks.size());
}

} // namespace tether
