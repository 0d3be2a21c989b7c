#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;
class AudioClip;

/// Plays clips on its object. A play lasts the clip's length (unscaled
/// seconds) unless the source loops; one-shots play beside the main clip.
/// Every play, stop and end is a trace line:
/// `"audio":"play"|"oneshot"|"stop"|"end","object":"/Path","clip":"Name"`.
/// In the window the clips are heard (see AudioOutput.h).
class AudioSource : public Component {
  public:
    AudioClip* clip = nullptr;
    bool loop = false;
    bool playOnAwake = true; // plays `clip` each time the source is enabled
    float volume = 1;        // 0..1
    /// 0: heard the same everywhere (ambience, stings); 1: fades with the
    /// distance from the listener; in between, a mix. Sources on a canvas are
    /// always heard the same everywhere.
    float spatialBlend = 0;
    float minDistance = 1;  // metres; full volume up to here
    float maxDistance = 30; // metres; silent from here, fading linearly between

    /// How loud the source is heard by a listener at `listener` (world
    /// position), 0..1: its volume times the fall-off with distance.
    float gainAt(const Vec3& listener) const;

    /// Plays `clip` from its start (again, if it plays already).
    void Play();
    /// Stops the main clip and every one-shot.
    void Stop();
    /// Plays `oneShot` once, beside whatever plays.
    void PlayOneShot(AudioClip* oneShot);
    bool isPlaying() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    /// Logs distances the fall-off cannot use (checked at load).
    void validate() const;

    static void reflect(TypeBuilder<AudioSource>& t);
};

} // namespace tether
