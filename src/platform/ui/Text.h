#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace tether {

/// A line of text.
class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 14;

    static void reflect(TypeBuilder<Text>& t);
};

} // namespace tether
