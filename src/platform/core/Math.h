#pragma once
// The engine's vector, rotation and colour types. Game code uses these names
// and never includes the math library itself.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tether {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {
/// Rotation from Euler angles in degrees, applied z, then x, then y (the way
/// level editors and designers read yaw, pitch and roll).
Quat fromEuler(const Vec3& degrees);
/// Euler angles in degrees, each in [0, 360).
Vec3 toEuler(const Quat& q);
/// Rotation whose forward (+z) axis points along `forward`, with `up` kept.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
/// Angle in degrees between two vectors.
float angle(const Vec3& a, const Vec3& b);
float angle(const Vec2& a, const Vec2& b);
/// Shortest signed difference from `from` to `to` in degrees, in (-180, 180].
float deltaAngle(float from, float to);
bool approx(float a, float b, float eps = 1e-5f);
} // namespace math

} // namespace tether
