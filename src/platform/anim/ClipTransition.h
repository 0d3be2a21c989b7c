#pragma once
#include <string>

#include "platform/core/DataAsset.h"

namespace tether {

template <class T>
class TypeBuilder;

/// How to play one clip: which, how long it lasts, how fast to fade into it.
class ClipTransition : public DataAsset {
  public:
    std::string clip;
    float length = 1;           ///< seconds
    float fadeDuration = 0.25f; ///< seconds of a full fade from weight 0 to 1
    bool loop = false;

    static void reflect(TypeBuilder<ClipTransition>& t);
};

} // namespace tether
