#pragma once
#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;
class Camera;

enum class RenderMode { Overlay, Camera };

/// The root of a screen-space UI. Its rect is the whole screen, measured in
/// canvas units: one unit is `scaleFactor` pixels.
class Canvas : public Component {
  public:
    RenderMode renderMode = RenderMode::Overlay;
    Ref<Camera> worldCamera; // the camera of a "camera" canvas
    float scaleFactor = 1;
    int sortingOrder = 0; // canvases with a higher order are drawn, and hit, on top

    /// The nearest canvas on `object` or above it, or null.
    static Canvas* of(const GameObject& object);
    /// The canvas at the top of the chain that `object` belongs to (the one
    /// whose rect is the screen), or null.
    static Canvas* rootOf(const GameObject& object);

    /// A canvas starts the engine's UI event system, so that touches and the
    /// mouse reach its widgets.
    void awake() override;
    /// Enabled canvases are known to the event system, whose pointer rays
    /// look only under them, and to the window's frame.
    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<Canvas>& t);

  private:
    friend class Drawables;
    int32_t m_drawSlot = -1; // place in the engine's Drawables
};

} // namespace tether
