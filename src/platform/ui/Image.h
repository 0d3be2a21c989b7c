#pragma once

#include "platform/ui/Graphic.h"

namespace tether {

class Sprite;

/// A sprite, optionally shown only up to `fillAmount` (0..1, a selection bar).
class Image : public Graphic {
  public:
    Sprite* sprite = nullptr;
    float fillAmount = 1;

    static void reflect(TypeBuilder<Image>& t);
};

} // namespace tether
