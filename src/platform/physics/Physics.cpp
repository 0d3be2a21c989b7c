/*
 * Forwards the static query and gravity calls of game code to the physics world of the current
 * engine and keeps no state of its own.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace tether {

// hit is written on success alone; a miss leaves it as it was.
bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggers triggers) {
    return PhysicsWorld::current().raycast(origin, direction, maxDistance, mask, triggers, &hit);
}

// The null hit tells the world to skip filling in the details.
bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
    return PhysicsWorld::current().raycast(origin, direction, maxDistance, mask, triggers, nullptr);
}

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::current().queriesHitTriggers();
}
void Physics::setQueriesHitTriggers(bool hit) {
    PhysicsWorld::current().setQueriesHitTriggers(hit);
}
Vec3 Physics::gravity() {
    return PhysicsWorld::current().gravity();
}
void Physics::setGravity(const Vec3& g) {
    PhysicsWorld::current().setGravity(g);
}

} // namespace tether
