#pragma once
#include <string>

namespace tether {

/// What a sound file holds, read from its headers without decoding a sample.
struct ClipFileInfo {
    double seconds = 0;
    int channels = 0;
    int rate = 0; // samples per second
};

/// Reads a PCM WAV or Ogg Vorbis file's length. False with a short `error`
/// ("cannot be read", "is not a WAV or Ogg Vorbis file", ...) otherwise.
bool readClipFileInfo(const std::string& path, ClipFileInfo& info, std::string& error);

} // namespace tether
