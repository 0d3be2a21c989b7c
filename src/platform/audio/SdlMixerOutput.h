#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace tether {

/// The window's sound: SDL2_mixer plays the clips' files (WAV and Ogg
/// Vorbis) on a fixed set of channels. Each file is read the first time a
/// clip naming it plays and kept until close. Without a sound device, open()
/// logs one warning and every play is silent; a file that is missing or
/// cannot be played is one error the first time it is asked for (with or
/// without a device), then silence for it.
/// Only `tether play` links this; headless runs never open a device.
class SdlMixerOutput : public AudioOutput {
  public:
    SdlMixerOutput();
    ~SdlMixerOutput() override;
    SdlMixerOutput(const SdlMixerOutput&) = delete;
    SdlMixerOutput& operator=(const SdlMixerOutput&) = delete;

    static constexpr int kChannels = 32; // voices heard at once; more are dropped

    /// Opens the default sound device. False (after one warning) without one.
    bool open();
    /// Stops every voice, frees the clips and lets the device go.
    void close();
    bool isOpen() const;

    int start(const AudioClip& clip, bool loop, float gain) override;
    void setGain(int voice, float gain) override;
    void stop(int voice) override;

    /// True while the voice is heard (it did not end, nor was stopped).
    bool isPlaying(int voice) const;
    /// The voice's gain as the mixer has it (0..1), -1 when not playing.
    float gainOf(int voice) const;
    /// Voices heard right now.
    int voicesPlaying() const;
    /// Files read so far, silent ones included.
    int clipsLoaded() const;

  private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace tether
