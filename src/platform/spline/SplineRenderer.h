#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace tether {

template <class T>
class TypeBuilder;
class SplineComputer;

/// Draws its spline as a rope from `clipFrom` to `clipTo` (percent of the
/// length, 0..1); the window reads it, headless runs only keep the numbers.
class SplineRenderer : public Component {
  public:
    Ref<SplineComputer> spline;
    float clipFrom = 0;
    float clipTo = 1;
    float width = 0.05f;
    Color color{0.35f, 0.3f, 0.25f, 1};

    /// The drawn part as a polyline (empty when nothing is drawn).
    void drawnPoints(std::vector<Vec3>& out) const;

    static void reflect(TypeBuilder<SplineRenderer>& t);

    /// Listed for the window's frame while enabled on an active object.
    void onEnable() override;
    void onDisable() override;

  private:
    friend class Drawables;
    int32_t m_drawSlot = -1; // place in the engine's Drawables
};

} // namespace tether
