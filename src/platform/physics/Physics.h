#pragma once
// Scene queries for game code: ray casts against the current engine's world.
#include <limits>

#include "platform/core/Layers.h"
#include "platform/core/Math.h"

namespace tether {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's attached body, if any
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

/// Whether a query hits trigger colliders.
enum class QueryTriggers {
    UseGlobal, // Physics::queriesHitTriggers decides
    Ignore,
    Collide,
};

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Nearest collider along the ray from `origin` in `direction` (need not
    /// be unit length) within `maxDistance`, on a layer of `mask`. Colliders
    /// that contain the origin are not hit.
    static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, LayerMask mask = {},
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        LayerMask mask = {}, QueryTriggers triggers = QueryTriggers::UseGlobal);

    /// Whether ray casts hit triggers when they leave it to this setting.
    /// True by default, so that trigger volumes can be looked at.
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);

    static Vec3 gravity();
    static void setGravity(const Vec3& g);
};

} // namespace tether
