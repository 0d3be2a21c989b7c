#pragma once

#include "platform/ui/Graphic.h"

namespace tether {

class RenderTexture;

/// A texture as it is, such as a camera's render texture (a live preview).
class RawImage : public Graphic {
  public:
    RenderTexture* texture = nullptr;

    static void reflect(TypeBuilder<RawImage>& t);
};

} // namespace tether
