/*
 * Converts between Euler angles in degrees and quaternions, and holds the angle helpers. fromEuler
 * and toEuler share one convention, R = Ry * Rx * Rz, so the order in one cannot change without
 * the other. lookRotation builds its basis from cross products, with forward as the z column.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace tether::math {

Quat fromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// fmod keeps the sign, so -90 gives -90 and then 270. Results within 1e-4 of a full turn become 0,
// so rounding noise just below zero does not read as 359.9999.
static float wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f || d == 0.0f) d = 0.0f; // also turns -0 into 0
    return d;
}

Vec3 toEuler(const Quat& qIn) {
    // Decompose R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // Column-major: m[col][row].
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: pitch is +-90; fold roll into yaw.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With roll taken as 0 the first column is (cos y, 0, -sin y), which still gives yaw when
        // the entries used above vanish.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, -1), f); // looking straight up/down
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float angle(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-15f || lb < 1e-15f) return 0;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

float angle(const Vec2& a, const Vec2& b) {
    return angle(Vec3(a, 0), Vec3(b, 0));
}

// From 350 to 10 the difference is -340, which becomes 20; exactly -180 becomes 180.
float deltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d <= -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

bool approx(float a, float b, float eps) {
    return std::fabs(a - b) <= eps;
}

} // namespace tether::math
