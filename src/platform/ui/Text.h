#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace tether {

/// Where text sits in its rect.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
/// Whether lines longer than the rect break at words or run on.
enum class HorizontalWrapMode { Wrap, Overflow };

/// Text drawn in its rect, in the canvas's units (a `fontSize` of 40 is
/// 40 reference pixels tall).
class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

    static void reflect(TypeBuilder<Text>& t);
};

} // namespace tether
