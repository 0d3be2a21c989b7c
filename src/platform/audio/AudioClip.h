#pragma once
#include <string>

#include "platform/core/DataAsset.h"

namespace tether {

template <class T>
class TypeBuilder;

/// A sound. Headless runs have no sound device: there a clip is its length,
/// and its file is never opened. The window plays `file` (WAV or Ogg Vorbis,
/// relative to the content folder); a clip without a file is silent.
class AudioClip : public DataAsset {
  public:
    std::string file; // e.g. "audio/drone.ogg"
    float length = 1; // seconds; keep it equal to the file's (tether check compares)

    /// Logs a file named outside the content folder (checked at load).
    void validate() const;

    static void reflect(TypeBuilder<AudioClip>& t);
};

} // namespace tether
