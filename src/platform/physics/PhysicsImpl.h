#pragma once
// The Bullet side of the physics world. Only platform/physics and the
// benchmarks include this header; game code never sees a Bullet type.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Contact.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace tether {

/// One collider's presence in the Bullet world.
struct ColliderProxy {
    static constexpr size_t kNotWaiting = ~size_t(0);
    enum Kind : uint8_t {
        Static,     // never moved since it was added
        Kinematic,  // follows its transform (kinematic body, moved collider, child of a body)
        Dynamic,    // a simulated body: moves its object
        Controller, // a character controller's capsule
    };
    Collider* collider = nullptr;
    uint32_t id = 0;  // never reused; orders contact pairs
    size_t index = 0; // place in Impl::proxies
    Kind kind = Static;
    bool trigger = false;
    bool built = false;
    bool moved = false;            // was moved by code at least once
    bool movedNow = false;         // scratch for the current sync
    bool dirty = false;            // on the list of proxies the next sync looks at
    size_t waiting = kNotWaiting;  // place among statics not yet in the broadphase
    Rigidbody* body = nullptr;     // the body this collider carries
    Rigidbody* attached = nullptr; // its attached body, as built
    ColliderShape shape;
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object; // a btRigidBody for bodies
    Vec3 pos{0};                               // object pose last applied or written
    Quat rot{1, 0, 0, 0};
};

bool pairReports(const ColliderProxy& a, const ColliderProxy& b);
struct PairFilter;

/// Bullet's world with one addition: colliders that have never moved live in
/// its broadphase only, off the list of objects that every step walks (for
/// activation, kinematic state, bounding boxes and islands), so a level's
/// walls and floors cost nothing per step. Contacts, ray casts and sweeps
/// reach them through the broadphase as they reach everything else.
class BulletWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    /// Puts static objects in the broadphase without listing them, all at
    /// once: straight into its tree of fixed objects, which is rebuilt
    /// balanced after a big batch, then paired with what they overlap.
    void addStatics(btCollisionObject* const* objects, size_t count, int group, int mask);
    /// Lists a static object that has started to move; its broadphase proxy
    /// and the pairs it is in stay as they are.
    void listStatic(btCollisionObject& o);
    /// Takes an unlisted object out of the broadphase.
    void removeStatic(btCollisionObject& o);
    static bool listed(const btCollisionObject& o) { return o.getWorldArrayIndex() >= 0; }
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    static btTransform poseOf(const ColliderProxy& p, const Vec3& pos, const Quat& rot);
    void build(ColliderProxy& p);
    void unbuild(ColliderProxy& p);
    void applyPending(Rigidbody& rb);
    void markDirty(ColliderProxy& p);
    void flushStatics();
    void collectChanged();
    void syncOne(ColliderProxy& p);
    void sync();
    void writeBack();
    void findEnters();
    void deliver();

    struct Enter {
        uint64_t key = 0;
        Ref<Collider> a, b;
        bool trigger = false;
        std::array<ContactPoint, 4> contacts{};
        uint32_t count = 0;
    };

    Engine* engine = nullptr;
    std::unique_ptr<PairFilter> filter; // outlives the world that calls it
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    BulletWorld world;

    std::vector<std::unique_ptr<ColliderProxy>> proxies;
    uint32_t nextId = 1;
    int64_t syncFrame = -1;
    uint64_t syncStep = ~uint64_t(0);
    uint64_t stepCount = 0;
    std::vector<uint64_t> touching, touchingNext; // sorted pair keys
    std::vector<Enter> enters;
    std::vector<ColliderProxy*> moved;
    // What the next sync looks at: proxies whose transform changed (from the
    // engine's list of changed transforms), new ones, and every dynamic body.
    std::vector<Transform*> changed;
    std::vector<ColliderProxy*> dirty;
    // Static colliders join the broadphase in batches, at the sync or query
    // after they were added: a level's walls arrive in spatial order, and
    // one at a time they would grow the tree into a chain (a load of N
    // colliders costing N^2).
    std::vector<ColliderProxy*> waiting;
    std::vector<btCollisionObject*> joining;
    std::vector<ColliderProxy*> dynamics; // in proxies order once sorted
    bool dynamicsUnsorted = false;
};

} // namespace tether
