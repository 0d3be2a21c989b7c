#pragma once
#include "platform/core/DataAsset.h"

namespace tether {

template <class T>
class TypeBuilder;

/// A sound. Runs have no sound device: a clip is its length.
class AudioClip : public DataAsset {
  public:
    float length = 1; // seconds

    static void reflect(TypeBuilder<AudioClip>& t);
};

} // namespace tether
