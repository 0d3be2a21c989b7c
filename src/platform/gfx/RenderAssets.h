#pragma once
// Data assets the renderers, cameras and UI images share by reference.
#include "platform/core/DataAsset.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;

/// A picture for UI images: the window loads `file` (a PNG, relative to the
/// content folder); headless runs never open it.
class Sprite : public DataAsset {
  public:
    std::string file; // e.g. "sprites/lock_mark.png"
    /// Logs a file named outside the content folder (checked at load).
    void validate() const;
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
