#pragma once
#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;
class AudioClip;

/// Plays clips on its object. A play lasts the clip's length (unscaled
/// seconds) unless the source loops; one-shots play beside the main clip.
/// Every play, stop and end is a trace line:
/// `"audio":"play"|"oneshot"|"stop"|"end","object":"/Path","clip":"Name"`.
class AudioSource : public Component {
  public:
    AudioClip* clip = nullptr;
    bool loop = false;
    bool playOnAwake = true; // plays `clip` each time the source is enabled
    float volume = 1;

    /// Plays `clip` from its start (again, if it plays already).
    void Play();
    /// Stops the main clip and every one-shot.
    void Stop();
    /// Plays `oneShot` once, beside whatever plays.
    void PlayOneShot(AudioClip* oneShot);
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void reflect(TypeBuilder<AudioSource>& t);
};

} // namespace tether
