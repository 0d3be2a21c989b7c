#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;
class RenderTexture;

/// A view into the scene: the player's eyes, or a preview rendering into a
/// texture. A camera is active while it is enabled on an active object.
class Camera : public Component {
  public:
    float fieldOfView = 60;     // vertical, degrees
    float nearClipPlane = 0.1f; // scene units
    float farClipPlane = 200;
    Color backgroundColor{0, 0, 0, 1}; // what the view is cleared to
    RenderTexture* targetTexture = nullptr;

    bool isActive() const { return isActiveAndEnabled(); }

    /// The camera the player sees through: the first active camera on an
    /// object tagged "MainCamera", else the first active camera; null if none.
    static Camera* main();

    static void reflect(TypeBuilder<Camera>& t);

    /// Listed for the window's frame while enabled on an active object.
    void onEnable() override;
    void onDisable() override;

  private:
    friend class Drawables;
    int32_t m_drawSlot = -1; // place in the engine's Drawables
};

} // namespace tether
