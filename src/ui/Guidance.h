#pragma once
#include <string>

#include "platform/core/DataAsset.h"

namespace tether {

template <class T>
class TypeBuilder;
class Sprite;

/// One page of a chapter's tips: its text and its picture.
class Guidance : public DataAsset {
  public:
    std::string txtDetails;
    Sprite* spriteDetails = nullptr;

    static void reflect(TypeBuilder<Guidance>& t);
};

} // namespace tether
