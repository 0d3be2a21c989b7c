/*
 * Turns control points into a curve that is addressed by share of its length. measure flattens the
 * curve into straight steps with running distances; length, evaluate and sample call it first and
 * then read those cached lists. The cache is rebuilt from const methods, so a mere query may write
 * to the component.
 */
#include "platform/spline/SplineComputer.h"

#include <algorithm>

#include "platform/reflect/TypeRegistry.h"

namespace tether {

namespace {
constexpr int kSamplesPerSegment = 16;
}

void SplineComputer::setPoints(std::vector<Vec3> worldPoints) {
    points = std::move(worldPoints);
    m_dirty = true;
}

Vec3 SplineComputer::curve(size_t i, float t) const {
    // Needs at least one point. A missing neighbour at either end is replaced by the end point
    // itself. t = 0 gives p1 and t = 1 gives p2, so the curve passes through its points.
    const size_t last = points.size() - 1;
    const Vec3& p0 = points[i == 0 ? 0 : i - 1];
    const Vec3& p1 = points[i];
    const Vec3& p2 = points[std::min(i + 1, last)];
    const Vec3& p3 = points[std::min(i + 2, last)];
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

void SplineComputer::measure() const {
    // Comparing the lists also catches points edited directly, at the cost of a pass over them per
    // query.
    if (!m_dirty && m_measured == points) return;
    m_dirty = false;
    m_measured = points;
    m_samples.clear();
    m_distance.clear();
    if (points.empty()) return;
    m_samples.push_back(points.front());
    m_distance.push_back(0);
    for (size_t seg = 0; seg + 1 < points.size(); ++seg)
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            // The control point itself closes the segment, free of rounding. Three points give 1 +
            // 2 * 16 = 33 samples.
            Vec3 p = k == kSamplesPerSegment ? points[seg + 1]
                                             : curve(seg, float(k) / kSamplesPerSegment);
            m_distance.push_back(m_distance.back() + glm::distance(m_samples.back(), p));
            m_samples.push_back(p);
        }
}

float SplineComputer::length() const {
    measure();
    return m_distance.empty() ? 0.f : m_distance.back();
}

Vec3 SplineComputer::evaluate(float percent) const {
    measure();
    if (m_samples.empty()) return transform().position();
    const float total = m_distance.back();
    if (m_samples.size() == 1 || total <= 0) return m_samples.front();
    const float d = std::clamp(percent, 0.f, 1.f) * total;
    // Finds the first sample beyond d. With distances 0, 2, 6 and percent 0.5, d is 3, i is 2 and
    // f is (3 - 2) / 4 = 0.25. At d = total there is none, hence the last sample.
    auto it = std::upper_bound(m_distance.begin(), m_distance.end(), d);
    if (it == m_distance.end()) return m_samples.back();
    const size_t i = static_cast<size_t>(it - m_distance.begin());
    const float span = m_distance[i] - m_distance[i - 1];
    const float f = span > 0 ? (d - m_distance[i - 1]) / span : 0.f;
    return glm::mix(m_samples[i - 1], m_samples[i], f);
}

void SplineComputer::sample(float from, float to, std::vector<Vec3>& out) const {
    out.clear();
    measure();
    if (m_samples.empty() || to < from) return;
    const float total = m_distance.back();
    out.push_back(evaluate(from));
    for (size_t i = 0; i < m_samples.size(); ++i) {
        const float p = total > 0 ? m_distance[i] / total : 0.f;
        // Strict on both sides, since evaluate supplies the two ends.
        if (p > from && p < to) out.push_back(m_samples[i]);
    }
    out.push_back(evaluate(to));
}

void SplineComputer::reflect(TypeBuilder<SplineComputer>& t) {
    t.field("points", &SplineComputer::points).computed<float>("length", [](SplineComputer& s) {
        return s.length();
    });
}

} // namespace tether
