#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;

enum class LightType { Point, Spot, Directional };

/// A light the window draws with: a lamp in a corridor (point), the
/// flashlight on the player's camera or a ceiling spot (spot, shining along
/// the object's forward axis), moonlight (directional). Headless runs keep
/// the values only.
class Light : public Component {
  public:
    LightType type = LightType::Point;
    Color color;
    float intensity = 1;
    float range = 10;     // scene units; nothing is lit beyond it (point and spot)
    float spotAngle = 30; // full cone angle in degrees (spot)

    static void reflect(TypeBuilder<Light>& t);

    /// Listed for the window's frame while enabled on an active object.
    void onEnable() override;
    void onDisable() override;

  private:
    friend class Drawables;
    int32_t m_drawSlot = -1; // place in the engine's Drawables
};

} // namespace tether
