#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;

/// A smooth path (Catmull-Rom) through world-space points. Positions along it
/// are given as a percent of its length, 0 at the first point, 1 at the last.
class SplineComputer : public Component {
  public:
    /// World-space control points; after changing them directly, call
    /// setPoints (or markChanged) so the length is measured again.
    std::vector<Vec3> points;

    const std::vector<Vec3>& getPoints() const { return points; }
    void setPoints(std::vector<Vec3> worldPoints);
    void markChanged() { m_dirty = true; }

    /// World position at `percent` (0..1) of the length.
    Vec3 evaluate(float percent) const;
    /// Length in scene units.
    float length() const;
    /// The curve as a polyline from `from` to `to` percent (for drawing).
    void sample(float from, float to, std::vector<Vec3>& out) const;

    static void reflect(TypeBuilder<SplineComputer>& t);

  private:
    void measure() const;
    Vec3 curve(size_t segment, float t) const;
    // Samples of the curve with their running length, rebuilt when the
    // points change.
    mutable std::vector<Vec3> m_samples;
    mutable std::vector<float> m_distance;
    mutable std::vector<Vec3> m_measured; // the points the samples were built from
    mutable bool m_dirty = true;
};

} // namespace tether
