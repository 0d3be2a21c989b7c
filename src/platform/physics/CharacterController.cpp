/*
 * Moves an upright capsule through the physics world by sweeping it, not by simulating it. A call
 * to move checks that the controller is in the world and hands over to
 * PhysicsWorld::moveController, which pushes the capsule out of overlaps, sweeps it up, across and
 * down, and writes the result to the transform, the proxy and the controller's velocity, grounded
 * and flag fields. The grounded state left by one move decides whether the next may step up. Hits
 * are gathered during the sweeps and sent to the components once the new position is in place.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BadValue.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

namespace {

// PhysicsWorld.cpp repeats this value as kControllerSkin and counts a controller as touching
// within twice the gap, so the two must change together.
constexpr float kSkin = 0.01f; // gap kept to what the capsule touches

btVector3 bt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

ColliderProxy* proxyOf(const btCollisionObject* o) {
    return o ? static_cast<ColliderProxy*>(o->getUserPointer()) : nullptr;
}

bool inTree(const GameObject& o, const GameObject& root) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// What the capsule collides with: solid colliders other than its own object
// and the objects it carries below it.
bool blocks(const btCollisionObject* o, const btCollisionObject* self, const GameObject& owner) {
    if (o == self) return false;
    const ColliderProxy* p = proxyOf(o);
    return p && !p->trigger && !inTree(p->collider->gameObject(), owner);
}

// Keeps the nearest blocking hit of one sweep. The caller must set self, owner and dir before the
// sweep: the filter dereferences owner, and the hit test needs dir as a unit vector.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to) {}
    const btCollisionObject* self = nullptr;
    const GameObject* owner = nullptr;
    btVector3 dir;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(static_cast<btCollisionObject*>(proxy->m_clientObject), self, *owner);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A capsule resting on a floor and moving along x meets the floor with normal (0, 1, 0),
        // whose dot product with dir is 0. Dropping such hits keeps the floor from stopping the
        // sideways sweep; a wall squarely facing the motion gives -1 and is kept.
        if (n.dot(dir) > -1e-4f) return 1; // moving along or away from it
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct RecoverCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    const GameObject* owner = nullptr;
    float deepest = 0;
    btVector3 push{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(static_cast<btCollisionObject*>(proxy->m_clientObject), self, *owner);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (d >= deepest) return 0;
        deepest = d;
        // Bullet's normal points from B towards A, so the sign turns it towards the capsule
        // whichever side that is on. The length adds half a skin: a depth of 0.03 gives a push of
        // 0.035.
        const float sign = w0->getCollisionObject() == self ? 1.0f : -1.0f;
        push = cp.m_normalWorldOnB * (sign * (-d + kSkin * 0.5f));
        return 0;
    }
};

struct SweepHit {
    bool hit = false;
    float fraction = 1;
    Vec3 normal{0}, point{0};
    ColliderProxy* proxy = nullptr;
};

} // namespace

uint32_t CharacterController::move(const Vec3& motion) {
    if (!inWorld()) {
        Log::error(std::string("CharacterController.move called on an inactive controller on ")
                       .append(gameObject().path()));
        return CollisionNone;
    }
    return PhysicsWorld::of(Engine::current()).moveController(*this, motion);
}

ColliderShape CharacterController::worldShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Capsule;
    s.radius = std::max(std::abs(radius), 1e-3f);
    s.height = std::max(std::abs(height), 2 * s.radius);
    s.center = center;
    return s;
}

void CharacterController::validate() const {
    if (radius < 0)
        reportBadValue(*this, "CharacterController", "radius",
                       std::string("negative radius ")
                           .append(valueText(radius))
                           .append("; its absolute value is used"));
    if (height < 0)
        reportBadValue(*this, "CharacterController", "height",
                       std::string("negative height ")
                           .append(valueText(height))
                           .append("; its absolute value is used"));
    if (stepOffset < 0)
        reportBadValue(
            *this, "CharacterController", "stepOffset",
            std::string("negative step ").append(valueText(stepOffset)).append("; 0 is used"));
}

void CharacterController::reflect(TypeBuilder<CharacterController>& t) {
    t.field<Vec3>("center", &CharacterController::center)
        .field("height", &CharacterController::height)
        .field("radius", &CharacterController::radius)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("minMoveDistance", &CharacterController::minMoveDistance)
        .property("isGrounded", &CharacterController::isGrounded)
        .property("velocity", &CharacterController::velocity)
        .computed<int>("collisionFlags",
                       [](CharacterController& c) { return static_cast<int>(c.collisionFlags()); });
}

uint32_t PhysicsWorld::moveController(CharacterController& cc, const Vec3& motion) {
    syncIfStale();
    ColliderProxy& p = *static_cast<Collider&>(cc).m_proxy;
    Impl& I = *m_impl;
    const ColliderShape shape = cc.worldShape();
    if (!(shape == p.shape)) {
        // Crouching changes the capsule: rebuild it in place.
        I.unbuild(p);
        I.build(p);
    }
    Transform& t = cc.transform();
    const Vec3 start = t.position() + shape.center;
    Vec3 pos = start;
    // Taken after any rebuild above, because unbuild frees the old object and shape.
    const btCollisionObject* self = p.object.get();
    const GameObject& owner = cc.gameObject();
    auto* capsule = static_cast<btConvexShape*>(p.btShape.get());

    auto sweep = [&](const Vec3& from, const Vec3& to) {
        SweepHit h;
        if (glm::length(to - from) < 1e-7f) return h;
        SweepCallback cb(bt(from), bt(to));
        cb.self = self;
        cb.owner = &owner;
        cb.dir = bt(glm::normalize(to - from));
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin(bt(from));
        b.setOrigin(bt(to));
        I.world.convexSweepTest(capsule, a, b, cb, 0.0f);
        if (!cb.hasHit()) return h;
        h.hit = true;
        h.fraction = cb.m_closestHitFraction;
        h.normal = glm::normalize(vec(cb.m_hitNormalWorld));
        h.point = vec(cb.m_hitPointWorld);
        h.proxy = proxyOf(cb.m_hitCollisionObject);
        return h;
    };

    // m_hits and m_hitRefs run in parallel: the hit at index i belongs to the handle at index i,
    // which tells after the move whether the collider still exists.
    cc.m_hits.clear();
    cc.m_hitRefs.clear();
    const float motionLength = glm::length(motion);
    const Vec3 moveDir = motionLength > 0 ? motion / motionLength : Vec3(0);
    auto record = [&](const SweepHit& h) {
        if (!h.proxy) return;
        for (auto& r : cc.m_hitRefs)
            if (r.get() == h.proxy->collider) return;
        ControllerColliderHit hit;
        hit.controller = &cc;
        hit.collider = h.proxy->collider;
        hit.rigidbody = h.proxy->collider->attachedRigidbody();
        hit.gameObject = &h.proxy->collider->gameObject();
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = moveDir;
        hit.moveLength = motionLength;
        cc.m_hits.push_back(hit);
        cc.m_hitRefs.push_back(h.proxy->collider);
    };

    uint32_t flags = CollisionNone;
    if (motionLength >= cc.minMoveDistance) {
        // Out of anything the capsule was put into (a platform moved onto it,
        // standing up under a beam).
        for (int i = 0; i < 4; ++i) {
            // contactTest reads the pose from the object, so the object must follow pos before
            // each try. A round resolves the deepest overlap alone, and at most four are spent.
            btTransform at;
            at.setIdentity();
            at.setOrigin(bt(pos));
            p.object->setWorldTransform(at);
            RecoverCallback rc;
            rc.self = self;
            rc.owner = &owner;
            I.world.contactTest(p.object.get(), rc);
            if (rc.deepest >= 0) break;
            pos += vec(rc.push);
        }

        // Distance from the capsule's centre to the centre of a cap: height 2 and radius 0.5 give
        // 0.5. A contact higher than that lies on the upper cap.
        const float halfCylinder = std::max(0.0f, shape.height * 0.5f - shape.radius);
        const float cosSlope = std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f)));
        const Vec3 horizontal(motion.x, 0, motion.z);
        const float rise = std::max(motion.y, 0.0f);
        // Stepping needs ground found by the previous move and some sideways motion, so a capsule
        // in the air does not climb ledges.
        const float step =
            cc.m_grounded && glm::length(horizontal) > 1e-6f ? std::max(cc.stepOffset, 0.0f) : 0.0f;

        // 1. Up: the rising part of the motion plus the step height.
        float stepUsed = 0;
        if (rise + step > 0) {
            const float want = rise + step;
            const SweepHit h = sweep(pos, pos + Vec3(0, want, 0));
            // The skin is taken off the distance to the hit, but never below 0: a wanted 0.4
            // blocked at fraction 0.5 moves 0.19.
            const float travel = h.hit ? std::max(0.0f, h.fraction * want - kSkin) : want;
            pos.y += travel;
            if (h.hit && rise > 0) {
                record(h);
                flags |= CollisionAbove;
            }
            // The lift beyond the rise is the step, which the down sweep has to undo: rise 0.1,
            // step 0.3 and travel 0.25 give 0.15.
            stepUsed = std::clamp(travel - rise, 0.0f, step);
        }

        // 2. Across: slide along what is met.
        Vec3 remaining = horizontal;
        for (int i = 0; i < 4; ++i) {
            const float dist = glm::length(remaining);
            if (dist < 1e-6f) break;
            const SweepHit h = sweep(pos, pos + remaining);
            if (!h.hit) {
                pos += remaining;
                break;
            }
            const Vec3 dir = remaining / dist;
            const float travel = std::max(0.0f, h.fraction * dist - kSkin);
            pos += dir * travel;
            record(h);
            Vec3 left = dir * (dist - travel);
            if (h.normal.y >= cosSlope) {
                // Removing the part that runs into the slope tilts the motion upwards: (0, 0, 1)
                // against the normal (0, 0.8, -0.6) becomes (0, 0.48, 0.64).
                left -= h.normal * glm::dot(left, h.normal); // climb the slope
            } else {
                if (h.point.y > pos.y + halfCylinder)
                    flags |= CollisionAbove;
                else
                    flags |= CollisionSides;
                // Too steep to climb: just the horizontal part of the normal counts, so the
                // surface acts as an upright wall and the capsule slides along it.
                Vec3 wall(h.normal.x, 0, h.normal.z);
                const float wl = glm::length(wall);
                if (wl > 1e-6f) {
                    wall /= wl;
                    left -= wall * glm::dot(left, wall);
                }
                left.y = 0;
            }
            remaining = left;
        }

        // 3. Down: the falling part of the motion plus the step taken.
        const float fall = std::max(-motion.y, 0.0f) + stepUsed;
        // Undoing the step sets the capsule down on a ledge it moved over, or back on the ground
        // it left. This sweep is also what raises CollisionBelow, and with it the grounded state.
        if (fall > 0) {
            const SweepHit h = sweep(pos, pos - Vec3(0, fall, 0));
            const float travel = h.hit ? std::max(0.0f, h.fraction * fall - kSkin) : fall;
            pos.y -= travel;
            if (h.hit) {
                record(h);
                flags |= CollisionBelow;
            }
        }
    }

    t.setPosition(pos - shape.center);
    // The proxy takes the values read back from the transform, so the next sync finds no
    // difference and leaves the capsule alone.
    p.pos = t.position();
    p.rot = t.rotation();
    p.object->setWorldTransform(Impl::poseOf(p, p.pos, p.rot));
    I.world.updateSingleAabb(p.object.get());
    const float dt = static_cast<float>(I.engine->deltaTime());
    cc.m_velocity = dt > 0 ? (pos - start) / dt : Vec3(0);
    cc.m_grounded = (flags & CollisionBelow) != 0;
    cc.m_flags = flags;

    // Each collider met, to the controller's components, after the move.
    GameObject& o = cc.gameObject();
    // A hook may call move again, which refills both lists; the size is therefore read each turn
    // and the hit is copied before it is passed on.
    for (size_t i = 0; i < cc.m_hits.size(); ++i) {
        if (!cc.m_hitRefs[i] || !o.activeInHierarchy()) continue;
        const ControllerColliderHit hit = cc.m_hits[i];
        const auto& comps = o.components();
        for (size_t k = 0; k < comps.size(); ++k) {
            Component* c = comps[k].get();
            if (!(c->hookMask() & HookControllerHit)) continue;
            Engine::guarded(*c, "onControllerColliderHit",
                            [c, &hit] { c->onControllerColliderHit(hit); });
        }
    }
    return flags;
}

} // namespace tether
