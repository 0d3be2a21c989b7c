#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;

/// A line through a list of points (world positions), drawn by the window:
/// the hands' cables.
class LineRenderer : public Component {
  public:
    /// The point count is its length. A new line has two points, one unit
    /// apart along z, as designers expect of a line they have just added.
    std::vector<Vec3> positions{Vec3(0), Vec3(0, 0, 1)};
    float width = 0.05f;
    Color color;

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// New points start at the origin; dropped points are forgotten.
    void setPositionCount(int count);
    /// An index outside the line is logged and ignored (reads give zero).
    void setPosition(int index, const Vec3& position);
    Vec3 getPosition(int index) const;

    static void reflect(TypeBuilder<LineRenderer>& t);

    /// Listed for the window's frame while enabled on an active object.
    void onEnable() override;
    void onDisable() override;

  private:
    friend class Drawables;
    int32_t m_drawSlot = -1; // place in the engine's Drawables
};

} // namespace tether
