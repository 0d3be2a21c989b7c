#pragma once

namespace tether {

class AudioClip;
class Engine;

/// Where the sources' sound goes in the window. Headless runs have none: a
/// source then only keeps time and writes its trace lines. An output never
/// decides when a play ends; the sources' clock does (the clip's `length`).
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    /// Starts `clip`'s file from its start at `gain` (0..1), over and over
    /// when `loop`. Returns the voice's id, or 0 when it stays silent (no
    /// device, no file, a file that cannot be played).
    virtual int start(const AudioClip& clip, bool loop, float gain) = 0;
    virtual void setGain(int voice, float gain) = 0;
    /// Stops a voice; a voice that ended by itself or id 0 is ignored.
    virtual void stop(int voice) = 0;
};

/// Sends `engine`'s sources to `output` from now on; null goes back to
/// silence (stopping what plays). Each voice's gain follows its source's
/// volume and its distance from the listener (the main camera) at the end
/// of every frame.
void setAudioOutput(Engine& engine, AudioOutput* output);

} // namespace tether
