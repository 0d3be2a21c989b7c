#pragma once
// Data assets the renderers, cameras and UI images share by reference.
#include "platform/core/DataAsset.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;

/// A picture for UI images (the window loads `file` from content/).
class Sprite : public DataAsset {
  public:
    std::string file;
    static void reflect(TypeBuilder<Sprite>& t);
};

/// A texture a camera renders into, shown by raw images.
class RenderTexture : public DataAsset {
  public:
    int width = 256;
    int height = 256;
    static void reflect(TypeBuilder<RenderTexture>& t);
};

/// A surface colour shared by every mesh renderer that names it.
class Material : public DataAsset {
  public:
    Color color;
    static void reflect(TypeBuilder<Material>& t);
};

} // namespace tether
