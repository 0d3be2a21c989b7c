/*
 * Keeps the Bullet world in step with the game's objects and reports new contacts back to them. A
 * proxy ties each collider in the world to its Bullet shape and object. A fixed step pushes
 * changed transforms and settings into Bullet, simulates, writes dynamic bodies back to their
 * transforms, compares the touching pairs with those of the step before, and calls the enter hooks
 * last. Ray casts and controller moves sync first when a new frame or step has begun. Colliders
 * that have not moved stay in the broadphase alone and join Bullet's object list when code moves
 * them.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/Rigidbody.h"

namespace tether {

namespace {

btVector3 bt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion bt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat quat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

constexpr float kControllerSkin = 0.01f; // the gap CharacterController.cpp keeps

// Broadphase groups. Two static colliders never pair, and their proxies say
// so without a look at the colliders (a level's walls touch each other).
constexpr int kMovingGroup = 1;
constexpr int kStaticGroup = 2;

// Static proxies carry group 2 and moving ones group 1, so the AND of the three is 2 for two
// statics and 0 for any other pair.
bool bothStatic(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    return (a->m_collisionFilterGroup & b->m_collisionFilterGroup & kStaticGroup) != 0;
}

ColliderProxy* proxyOf(const btCollisionObject* o) {
    return o ? static_cast<ColliderProxy*>(o->getUserPointer()) : nullptr;
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s) {
    switch (s.kind) {
    case ColliderShape::Box:
        return std::make_unique<btBoxShape>(bt(s.halfExtents));
    case ColliderShape::Sphere:
        return std::make_unique<btSphereShape>(s.radius);
    // Bullet's capsule takes the length between the cap centres, not the full height: height 2 and
    // radius 0.5 give 1.
    case ColliderShape::Capsule:
        return std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2 * s.radius));
    }
    return nullptr;
}

bool isController(const ColliderProxy& p) {
    return p.kind == ColliderProxy::Controller;
}

} // namespace

namespace {

// Pairs a new leaf with the leaves of a tree that its box overlaps, as
// Bullet's own broadphase does for a proxy it creates.
struct LeafPairs : btDbvt::ICollide {
    btOverlappingPairCache* cache = nullptr;
    const btDbvtNode* leaf = nullptr;
    void Process(const btDbvtNode* n) override {
        if (n == leaf) return;
        auto* a = static_cast<btDbvtProxy*>(n->data);
        auto* b = static_cast<btDbvtProxy*>(leaf->data);
        if (bothStatic(a, b)) return;
        if (a->m_uniqueId > b->m_uniqueId) std::swap(a, b);
        cache->addOverlappingPair(a, b);
    }
};

// A fixed shuffle (the same on every platform): boxes inserted in spatial
// order would make the tree a chain, in a random order it stays shallow.
void shuffle(btCollisionObject** objects, size_t count) {
    // An xorshift generator: its state must start non-zero, since shifts and xors of 0 stay 0.
    // Going down from the end, each place is swapped with one at or below it.
    uint64_t state = 0x9e3779b97f4a7c15ull;
    for (size_t i = count; i > 1; --i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        std::swap(objects[i - 1], objects[state % i]);
    }
}

} // namespace

// Does by hand what the broadphase does for a proxy it creates, in two passes: first each object
// gets a proxy and a leaf in the fixed tree, then each leaf is paired with what its box overlaps.
// The objects must already have their shape and world pose, as the boxes come from them.
void BulletWorld::addStatics(btCollisionObject* const* objects, size_t count, int group, int mask) {
    auto& bp = static_cast<btDbvtBroadphase&>(*getBroadphase());
    btDbvt& fixed = bp.m_sets[btDbvtBroadphase::FIXED_SET];
    for (size_t i = 0; i < count; ++i) {
        btCollisionObject& o = *objects[i];
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        // removeStatic ends in destroyProxy, which frees the proxy with Bullet's aligned free, so
        // the memory has to come from btAlignedAlloc.
        auto* proxy =
            new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(lo, hi, &o, group, mask);
        proxy->m_uniqueId = ++bp.m_gid;
        proxy->stage = btDbvtBroadphase::STAGECOUNT;
        proxy->leaf = fixed.insert(btDbvtVolume::FromMM(lo, hi), proxy);
        btDbvtProxy*& fixedList = bp.m_stageRoots[btDbvtBroadphase::STAGECOUNT];
        proxy->links[0] = nullptr;
        proxy->links[1] = fixedList;
        if (fixedList) fixedList->links[0] = proxy;
        fixedList = proxy;
        o.setBroadphaseHandle(proxy);
    }
    // A big batch (a level loading) leaves the tree lopsided: rebuild it.
    if (count >= 128 && count * 4 >= static_cast<size_t>(fixed.m_leaves)) fixed.optimizeTopDown(8);
    // Pairing waits for the rebuild above so that it walks the balanced tree. A batch counts as
    // big from 128 objects and a quarter of the leaves: 200 new ones among 800 rebuild it, 200
    // among 900 do not.
    LeafPairs pairs;
    pairs.cache = bp.m_paircache;
    for (size_t i = 0; i < count; ++i) {
        auto* proxy = static_cast<btDbvtProxy*>(objects[i]->getBroadphaseHandle());
        pairs.leaf = proxy->leaf;
        for (btDbvt& set : bp.m_sets)
            set.collideTV(set.m_root, proxy->leaf->volume, pairs);
    }
}

// The group changes from static to moving so that pairs with other statics are no longer refused
// by group, and the array index makes listed return true. The object needs its broadphase handle
// by now, so a waiting collider must be flushed first.
void BulletWorld::listStatic(btCollisionObject& o) {
    if (listed(o)) return;
    o.getBroadphaseHandle()->m_collisionFilterGroup = kMovingGroup;
    o.setWorldArrayIndex(m_collisionObjects.size());
    m_collisionObjects.push_back(&o);
}

// Pairs are cleaned before the proxy is destroyed, as they point to it. A collider that still
// waits to join has no handle yet, so there is nothing to take out.
void BulletWorld::removeStatic(btCollisionObject& o) {
    btBroadphaseProxy* handle = o.getBroadphaseHandle();
    if (!handle) return;
    getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(handle, m_dispatcher1);
    getBroadphase()->destroyProxy(handle, m_dispatcher1);
    o.setBroadphaseHandle(nullptr);
}

// Which pairs the world looks at, and so which report enters.
bool pairReports(const ColliderProxy& a, const ColliderProxy& b) {
    // The order of the tests matters: colliders of one object or one body are refused before
    // triggers are let through, so a body's trigger does not report the body's own parts, and two
    // statics report nothing even when one is a trigger. Among solid colliders, two kinematic ones
    // do not report, and a controller reports against kinematic colliders and other controllers
    // but not against static ones.
    if (&a.collider->gameObject() == &b.collider->gameObject()) return false;
    if (a.attached && a.attached == b.attached) return false;
    const bool aStatic = a.kind == ColliderProxy::Static, bStatic = b.kind == ColliderProxy::Static;
    if (aStatic && bStatic) return false;
    if (a.trigger || b.trigger) return true;
    if (a.kind == ColliderProxy::Dynamic || b.kind == ColliderProxy::Dynamic) return true;
    if (isController(a) || isController(b)) return !aStatic && !bStatic;
    return false;
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (bothStatic(p0, p1)) return false;
        auto* a = proxyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = proxyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        return a && b && pairReports(*a, *b);
    }
};

PhysicsWorld::Impl::Impl()
    : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    filter = std::make_unique<PairFilter>();
    world.getPairCache()->setOverlapFilterCallback(filter.get());
    // Static colliders sleep; the world updates the boxes of what moves itself.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() = default;

PhysicsWorld::PhysicsWorld(Engine& engine) : m_impl(std::make_unique<Impl>()) {
    m_impl->engine = &engine;
    m_impl->world.setGravity(bt(m_gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders may outlive the world when the engine tears down: detach them.
    for (auto& p : m_impl->proxies) {
        // unbuild needs the Bullet world alive, so this runs in the destructor body, before m_impl
        // goes.
        m_impl->unbuild(*p);
        p->collider->transform().unwatch();
        p->collider->m_proxy = nullptr;
        p->collider->m_world = nullptr;
    }
    m_impl->proxies.clear();
}

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
    return engine.service<PhysicsWorld>();
}
PhysicsWorld& PhysicsWorld::current() {
    return of(Engine::current());
}

size_t PhysicsWorld::colliderCount() const {
    return m_impl->proxies.size();
}

// Counts Bullet's object list, so static colliders that have not moved are not in it.
size_t PhysicsWorld::bodyCount() const {
    return static_cast<size_t>(m_impl->world.getNumCollisionObjects());
}

void PhysicsWorld::setGravity(const Vec3& g) {
    m_gravity = g;
    m_impl->world.setGravity(bt(g));
}

// ---- building ---------------------------------------------------------------

btTransform PhysicsWorld::Impl::poseOf(const ColliderProxy& p, const Vec3& pos, const Quat& rot) {
    btTransform t;
    // A controller's capsule stays upright and its centre offset is not turned with the object;
    // for other colliders the offset turns with the rotation.
    if (isController(p)) {
        t.setIdentity();
        t.setOrigin(bt(pos + p.shape.center));
    } else {
        t.setRotation(bt(rot));
        t.setOrigin(bt(pos + rot * p.shape.center));
    }
    return t;
}

// Creates the Bullet shape and object for a proxy and picks its kind. The body is carried by the
// first collider on its own object to be built while the body has no proxy; further ones there,
// and those on child objects, become kinematic objects that follow their transforms.
void PhysicsWorld::Impl::build(ColliderProxy& p) {
    Collider& c = *p.collider;
    auto* cc = dynamic_cast<CharacterController*>(&c);
    p.attached = cc ? nullptr : c.attachedRigidbody();
    p.trigger = !cc && c.isTrigger;
    p.shape = c.worldShape();
    p.btShape = makeShape(p.shape);
    p.pos = c.transform().position();
    p.rot = c.transform().rotation();
    const btTransform pose = poseOf(p, p.pos, p.rot);

    Rigidbody* rb =
        p.attached && &p.attached->gameObject() == &c.gameObject() && !p.attached->m_proxy
            ? p.attached
            : nullptr;
    btRigidBody* body = nullptr;
    if (cc) {
        p.kind = ColliderProxy::Controller;
        p.object = std::make_unique<btCollisionObject>();
    } else if (rb) {
        p.body = rb;
        rb->m_proxy = &p;
        const bool dynamic = !rb->isKinematic();
        // Bullet treats mass 0 as immovable, so a dynamic body with a mass of 0 or less gets 1,
        // and a kinematic one gets 0.
        const float mass = dynamic ? (rb->mass() > 0 ? rb->mass() : 1.0f) : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (dynamic) p.btShape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p.btShape.get(), inertia);
        info.m_startWorldTransform = pose;
        info.m_linearDamping = std::clamp(rb->drag, 0.0f, 1.0f);
        info.m_angularDamping = std::clamp(rb->angularDrag, 0.0f, 1.0f);
        auto owned = std::make_unique<btRigidBody>(info);
        body = owned.get();
        p.object = std::move(owned);
        p.kind = dynamic ? ColliderProxy::Dynamic : ColliderProxy::Kinematic;
        if (!dynamic)
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
        if (dynamic && !rb->useGravity()) {
            // addRigidBody and the world's setGravity pass over bodies with this flag, so it has
            // to be set before the body is added.
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
    } else {
        p.kind = p.attached || p.moved ? ColliderProxy::Kinematic : ColliderProxy::Static;
        p.object = std::make_unique<btCollisionObject>();
    }
    btCollisionObject& o = *p.object;
    if (!body) o.setCollisionShape(p.btShape.get());
    o.setWorldTransform(pose);
    o.setUserPointer(&p);
    int flags = o.getCollisionFlags();
    if (p.kind == ColliderProxy::Kinematic || p.kind == ColliderProxy::Controller)
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Bullet skips a pair in which both objects sleep, so kinematic objects and controllers are
    // kept awake for their trigger contacts with sleeping statics to be found.
    if (p.kind == ColliderProxy::Static)
        o.setActivationState(ISLAND_SLEEPING);
    else if (p.kind != ColliderProxy::Dynamic)
        o.setActivationState(DISABLE_DEACTIVATION);

    if (body)
        world.addRigidBody(body, kMovingGroup, -1);
    else if (p.kind == ColliderProxy::Static) {
        p.waiting = waiting.size();
        waiting.push_back(&p);
    } else
        world.addCollisionObject(&o, kMovingGroup, -1);
    p.built = true;
    if (p.kind == ColliderProxy::Dynamic) {
        dynamics.push_back(&p);
        dynamicsUnsorted = true;
    }
    // Looked at by the next sync: code may set its size right after adding it.
    markDirty(p);
    if (rb && p.kind == ColliderProxy::Dynamic) applyPending(*rb);
}

// Undoes build in the order Bullet needs: out of the lists and the world first, then the object is
// freed, then the shape it points to. The id and the moved mark stay for the next build.
void PhysicsWorld::Impl::unbuild(ColliderProxy& p) {
    if (!p.built) return;
    if (p.kind == ColliderProxy::Dynamic)
        dynamics.erase(std::remove(dynamics.begin(), dynamics.end(), &p), dynamics.end());
    if (p.waiting != ColliderProxy::kNotWaiting) {
        // Swaps with the last entry. When p is the last entry itself, these writes land on p, so
        // the reset to kNotWaiting has to come after them.
        waiting.back()->waiting = p.waiting;
        waiting[p.waiting] = waiting.back();
        waiting.pop_back();
        p.waiting = ColliderProxy::kNotWaiting;
    }
    if (auto* body = btRigidBody::upcast(p.object.get()))
        world.removeRigidBody(body);
    else if (!BulletWorld::listed(*p.object))
        world.removeStatic(*p.object);
    else
        world.removeCollisionObject(p.object.get());
    p.object.reset();
    p.btShape.reset();
    p.built = false;
    if (p.body) {
        p.body->m_proxy = nullptr;
        p.body = nullptr;
    }
}

// Without a dynamic body in Bullet the pending values stay on the Rigidbody. Once there is one
// they are applied, the body is woken, and they are cleared so that nothing is applied twice.
void PhysicsWorld::Impl::applyPending(Rigidbody& rb) {
    auto* body = rb.m_proxy ? btRigidBody::upcast(rb.m_proxy->object.get()) : nullptr;
    if (!body || rb.m_proxy->kind != ColliderProxy::Dynamic) return;
    if (rb.m_pendingImpulse != Vec3(0) || rb.m_pendingTorque != Vec3(0)) {
        body->applyCentralImpulse(bt(rb.m_pendingImpulse));
        body->applyTorqueImpulse(bt(rb.m_pendingTorque));
        body->activate(true);
    }
    if (rb.m_pendingForce != Vec3(0)) {
        body->applyCentralForce(bt(rb.m_pendingForce));
        body->activate(true);
    }
    rb.m_pendingImpulse = rb.m_pendingTorque = rb.m_pendingForce = Vec3(0);
}

// Adding a collider twice does nothing. index is the place the proxy is about to get, so it is
// read before the push, and the transform is watched so that the engine lists its changes for
// collectChanged.
void PhysicsWorld::add(Collider& c) {
    if (c.m_proxy) return;
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    p->id = m_impl->nextId++;
    p->index = m_impl->proxies.size();
    c.m_proxy = p.get();
    c.m_world = this;
    c.transform().watch();
    m_impl->build(*p);
    m_impl->proxies.push_back(std::move(p));
}

void PhysicsWorld::remove(Collider& c, bool handOver) {
    ColliderProxy* p = c.m_proxy;
    if (!p) return;
    Rigidbody* carried = p->body;
    m_impl->unbuild(*p);
    if (p->dirty)
        m_impl->dirty.erase(std::remove(m_impl->dirty.begin(), m_impl->dirty.end(), p),
                            m_impl->dirty.end());
    c.transform().unwatch();
    c.m_proxy = nullptr;
    c.m_world = nullptr;
    auto& list = m_impl->proxies;
    const size_t i = p->index;
    // The last proxy fills the gap, which changes its index and with it the order of the dynamic
    // list. The move assignment destroys the removed proxy, so p must not be used from here on.
    if (i + 1 != list.size()) {
        list[i] = std::move(list.back());
        list[i]->index = i;
        m_impl->dynamicsUnsorted = true;
    }
    list.pop_back();
    // Another collider of the object may carry the body now.
    if (handOver && carried && carried->isActiveAndEnabled()) refresh(*carried);
}

// Everything is taken down before anything is built, so the body is free when the first collider
// on its object asks to carry it, and each collider works out its attached body anew.
void PhysicsWorld::refresh(Rigidbody& rb) {
    std::vector<Collider*> colliders = rb.gameObject().getComponentsInChildren<Collider>();
    for (Collider* c : colliders)
        if (c->m_proxy && c->m_world == this) m_impl->unbuild(*c->m_proxy);
    for (Collider* c : colliders)
        if (c->m_proxy && c->m_world == this) m_impl->build(*c->m_proxy);
}

void PhysicsWorld::settingsChanged(Collider& c) {
    if (c.m_proxy && c.m_world == this) m_impl->markDirty(*c.m_proxy);
}

void PhysicsWorld::applyPending(Rigidbody& rb) {
    m_impl->applyPending(rb);
}

Vec3 PhysicsWorld::velocity(const Rigidbody& rb) const {
    auto* body = rb.m_proxy ? btRigidBody::upcast(rb.m_proxy->object.get()) : nullptr;
    return body ? vec(body->getLinearVelocity()) : Vec3(0);
}

Vec3 PhysicsWorld::angularVelocity(const Rigidbody& rb) const {
    auto* body = rb.m_proxy ? btRigidBody::upcast(rb.m_proxy->object.get()) : nullptr;
    return body ? vec(body->getAngularVelocity()) : Vec3(0);
}

void PhysicsWorld::setVelocity(Rigidbody& rb, const Vec3& v) {
    auto* body = rb.m_proxy ? btRigidBody::upcast(rb.m_proxy->object.get()) : nullptr;
    if (!body || rb.m_proxy->kind != ColliderProxy::Dynamic) return;
    body->setLinearVelocity(bt(v));
    body->activate(true);
}

bool PhysicsWorld::isSleeping(const Rigidbody& rb) const {
    auto* body = rb.m_proxy ? btRigidBody::upcast(rb.m_proxy->object.get()) : nullptr;
    return body && rb.m_proxy->kind == ColliderProxy::Dynamic && !body->isActive();
}

// ---- the fixed step -----------------------------------------------------------

void PhysicsWorld::Impl::flushStatics() {
    if (waiting.empty()) return;
    joining.clear();
    for (ColliderProxy* p : waiting) {
        p->waiting = ColliderProxy::kNotWaiting;
        joining.push_back(p->object.get());
    }
    waiting.clear();
    shuffle(joining.data(), joining.size());
    world.addStatics(joining.data(), joining.size(), kStaticGroup, -1);
}

void PhysicsWorld::Impl::markDirty(ColliderProxy& p) {
    if (p.dirty) return;
    p.dirty = true;
    dirty.push_back(&p);
}

// The colliders on watched transforms that changed since the last sync.
void PhysicsWorld::Impl::collectChanged() {
    engine->takeChangedTransforms(changed);
    for (Transform* t : changed) {
        if (!t) continue;
        for (auto& comp : t->gameObject().components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->m_proxy)
                markDirty(*c->m_proxy);
    }
}

// Compares a proxy with its collider and changes Bullet where they differ. A changed trigger flag
// takes a full rebuild, a changed shape is swapped in place, and a changed pose is written to the
// object. A dynamic body that moved by simulation alone leaves at the pose test, because writeBack
// stored the same pose in the proxy.
void PhysicsWorld::Impl::syncOne(ColliderProxy& p) {
    Collider& c = *p.collider;
    const bool trigger = !isController(p) && c.isTrigger;
    ColliderShape shape = c.worldShape();
    if (trigger != p.trigger) {
        unbuild(p);
        build(p);
        return;
    }
    if (!(shape == p.shape)) {
        p.shape = shape;
        auto fresh = makeShape(shape);
        if (auto* body = btRigidBody::upcast(p.object.get());
            body && p.kind == ColliderProxy::Dynamic) {
            const float mass = 1.0f / std::max(body->getInvMass(), 1e-6f);
            btVector3 inertia(0, 0, 0);
            fresh->calculateLocalInertia(mass, inertia);
            body->setCollisionShape(fresh.get());
            body->setMassProps(mass, inertia);
            body->updateInertiaTensor();
        } else {
            p.object->setCollisionShape(fresh.get());
        }
        p.btShape = std::move(fresh);
        // NaN equals nothing, so the pose test below fails and the pose is applied again with the
        // new centre offset and bounding box.
        p.pos = Vec3(std::nanf(""));
    }
    const Transform& t = c.transform();
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    if (pos == p.pos && rot == p.rot) return;
    p.pos = pos;
    p.rot = rot;
    const btTransform pose = poseOf(p, pos, rot);
    if (auto* body = btRigidBody::upcast(p.object.get())) {
        body->setWorldTransform(pose);
        if (p.kind == ColliderProxy::Dynamic) {
            body->setInterpolationWorldTransform(pose);
            body->activate(true);
        }
    } else {
        p.object->setWorldTransform(pose);
    }
    // listStatic and updateSingleAabb need a broadphase handle, which a waiting collider gets
    // here.
    if (p.waiting != ColliderProxy::kNotWaiting) flushStatics();
    if (p.kind == ColliderProxy::Static) {
        // A static collider that code moves behaves as a kinematic one.
        p.kind = ColliderProxy::Kinematic;
        p.moved = true;
        p.object->setCollisionFlags(
            (p.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
            btCollisionObject::CF_KINEMATIC_OBJECT);
        p.object->forceActivationState(DISABLE_DEACTIVATION);
        world.listStatic(*p.object);
    }
    world.updateSingleAabb(p.object.get());
    if (p.kind != ColliderProxy::Dynamic) moved.push_back(&p);
}

// Only what may have changed is looked at: colliders whose transform (or a
// parent's) changed, colliders new since the last sync (code often sets a
// size right after adding one), and dynamic bodies, whose motion Bullet owns.
void PhysicsWorld::Impl::sync() {
    moved.clear();
    flushStatics();
    collectChanged();
    for (ColliderProxy* p : dynamics)
        markDirty(*p);
    if (dirty.empty()) return;
    // In the order the colliders joined, as Bullet has always been told.
    std::sort(dirty.begin(), dirty.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->index < b->index; });
    // Indexes: a rebuild may mark its proxy again.
    for (size_t i = 0; i < dirty.size(); ++i) {
        ColliderProxy& p = *dirty[i];
        // Cleared before the call, so that markDirty in a rebuild appends the proxy again and this
        // loop comes to it later; it then finds no difference.
        p.dirty = false;
        syncOne(p);
    }
    dirty.clear();
    flushStatics(); // rebuilt above
    if (moved.empty()) return;
    // Wake sleeping bodies that something moved against.
    for (ColliderProxy* p : moved)
        p->movedNow = true;
    // One walk over the pairs finds the dynamic bodies near what moved, and the movedNow mark
    // spares a search of the list for each pair. Overlapping boxes are enough to wake a body; real
    // contact is not asked for.
    btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* a = proxyOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
        auto* b = proxyOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
        if (!a || !b) continue;
        if (a->movedNow && b->kind == ColliderProxy::Dynamic) b->object->activate(true);
        if (b->movedNow && a->kind == ColliderProxy::Dynamic) a->object->activate(true);
    }
    for (ColliderProxy* p : moved)
        p->movedNow = false;
}

void PhysicsWorld::syncTransforms() {
    m_impl->sync();
    m_impl->syncFrame = m_impl->engine->frameCount();
    m_impl->syncStep = m_impl->stepCount;
}

// Queries cause at most one full sync per frame and step, however many are made. A transform
// changed after that sync is seen by queries from the next frame or step on.
void PhysicsWorld::syncIfStale() {
    // Colliders added since the last sync answer queries at once.
    m_impl->flushStatics();
    if (m_impl->syncFrame != m_impl->engine->frameCount() || m_impl->syncStep != m_impl->stepCount)
        syncTransforms();
}

void PhysicsWorld::Impl::writeBack() {
    if (dynamicsUnsorted) {
        std::sort(
            dynamics.begin(), dynamics.end(),
            [](const ColliderProxy* a, const ColliderProxy* b) { return a->index < b->index; });
        dynamicsUnsorted = false;
    }
    for (ColliderProxy* dyn : dynamics) {
        ColliderProxy& p = *dyn;
        if (!p.built) continue;
        auto* body = btRigidBody::upcast(p.object.get());
        if (!body->isActive()) continue;
        const btTransform& tr = body->getWorldTransform();
        const Quat rot = quat(tr.getRotation());
        Transform& t = p.collider->transform();
        t.setRotation(rot);
        // Undoes poseOf: Bullet's origin is the shape's centre, so the turned offset is taken off.
        // With a centre of (0, 1, 0), no rotation and a Bullet origin at y 3, the object stands at
        // y 2.
        t.setPosition(vec(tr.getOrigin()) - rot * p.shape.center);
        // Reading the pose back from the transform, not keeping the computed one, gives the next
        // syncOne equal values to compare; otherwise rounding could look like a move by code.
        p.pos = t.position();
        p.rot = t.rotation();
    }
}

// Builds the sorted list of pairs that touch now and, from those absent in the last list, the
// enters to deliver. Sorting the enters by key makes their order depend on the ids and not on
// Bullet's manifolds. A pair that stops touching drops out of the list and can enter again.
void PhysicsWorld::Impl::findEnters() {
    enters.clear();
    touchingNext.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        ColliderProxy* a = proxyOf(m->getBody0());
        ColliderProxy* b = proxyOf(m->getBody1());
        if (!a || !b || !pairReports(*a, *b)) continue;
        // The lower id goes into the upper 32 bits, so ids 3 and 7 give the same key whichever
        // collider Bullet names first.
        const uint64_t key =
            a->id < b->id ? (uint64_t(a->id) << 32) | b->id : (uint64_t(b->id) << 32) | a->id;
        const bool was = std::binary_search(touching.begin(), touching.end(), key);
        // A new pair must really touch; a known one stays while Bullet keeps
        // its points, so a body resting on a floor does not enter again.
        // A controller keeps a skin from what it meets (it steps out of a
        // body that walks into it): within its skin counts as touching.
        const float reach = isController(*a) || isController(*b) ? 2 * kControllerSkin : 1e-4f;
        // A known pair needs no distance test. A new one needs a single point within reach, which
        // is 0.02 with a controller and 0.0001 otherwise.
        bool touches = was;
        for (int k = 0; k < count && !touches; ++k)
            touches = m->getContactPoint(k).getDistance() <= reach;
        if (!touches) continue;
        touchingNext.push_back(key);
        if (was) continue;
        Enter e;
        e.key = key;
        e.a = a->collider;
        e.b = b->collider;
        e.trigger = a->trigger || b->trigger;
        e.count = static_cast<uint32_t>(std::min(count, 4));
        for (uint32_t k = 0; k < e.count; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(static_cast<int>(k));
            e.contacts[k].point = vec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            e.contacts[k].normal = vec(pt.m_normalWorldOnB); // points toward a
        }
        enters.push_back(e);
    }
    std::sort(touchingNext.begin(), touchingNext.end());
    touchingNext.erase(std::unique(touchingNext.begin(), touchingNext.end()), touchingNext.end());
    touching.swap(touchingNext);
    std::sort(enters.begin(), enters.end(),
              [](const Enter& x, const Enter& y) { return x.key < y.key; });
}

namespace {

void sendTrigger(GameObject& o, Collider& other) {
    const auto& comps = o.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        if (!o.activeInHierarchy()) return;
        Component* c = comps[i].get();
        if (!(c->hookMask() & HookTriggerEnter)) continue;
        Engine::guarded(*c, "onTriggerEnter", [c, &other] { c->onTriggerEnter(other); });
    }
}

void sendCollision(GameObject& o, const Collision& collision) {
    const auto& comps = o.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        if (!o.activeInHierarchy()) return;
        Component* c = comps[i].get();
        if (!(c->hookMask() & HookCollisionEnter)) continue;
        Engine::guarded(*c, "onCollisionEnter",
                        [c, &collision] { c->onCollisionEnter(collision); });
    }
}

// The collider's own object, then its body's object when that is another.
template <class F>
void forTargets(Collider& self, F&& fn) {
    GameObject& own = self.gameObject();
    Rigidbody* rb = self.attachedRigidbody();
    GameObject* bodyObject = rb ? &rb->gameObject() : nullptr;
    if (own.activeInHierarchy()) fn(own);
    if (bodyObject && bodyObject != &own && bodyObject->activeInHierarchy()) fn(*bodyObject);
}

// The stored normals point towards a, so the caller passes 1 for the collision told to a and -1
// for the one told to b; each side thus gets normals pointing to itself.
Collision collisionFor(Collider& other, const ContactPoint* contacts, uint32_t count, float sign) {
    Collision c;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = &other.gameObject();
    c.contactCount = count;
    for (uint32_t i = 0; i < count; ++i) {
        c.contacts[i].point = contacts[i].point;
        c.contacts[i].normal = contacts[i].normal * sign;
    }
    return c;
}

} // namespace

void PhysicsWorld::Impl::deliver() {
    // Hooks may switch objects off or destroy them: handles are checked at
    // each delivery.
    for (size_t i = 0; i < enters.size(); ++i) {
        const Enter e = enters[i];
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        if (e.trigger) {
            forTargets(*a, [&](GameObject& o) { sendTrigger(o, *b); });
            // The hooks of the first side may have destroyed either collider, so both handles are
            // read again before the second side is told.
            if ((b = e.b.get()) && (a = e.a.get()))
                forTargets(*b, [&](GameObject& o) { sendTrigger(o, *a); });
        } else {
            const Collision forA = collisionFor(*b, e.contacts.data(), e.count, 1.0f);
            forTargets(*a, [&](GameObject& o) { sendCollision(o, forA); });
            if ((b = e.b.get()) && (a = e.a.get())) {
                const Collision forB = collisionFor(*a, e.contacts.data(), e.count, -1.0f);
                forTargets(*b, [&](GameObject& o) { sendCollision(o, forB); });
            }
        }
    }
    enters.clear();
}

void PhysicsWorld::fixedStep(float dt) {
    syncTransforms();
    // With a maximum of 0 sub-steps Bullet makes one step of exactly dt and carries no remainder
    // over.
    m_impl->world.stepSimulation(dt, 0, dt);
    m_impl->writeBack();
    ++m_impl->stepCount;
    // Bullet and the transforms agree after writeBack, so the sync is marked fresh and queries
    // made in the hooks do not start another.
    m_impl->syncFrame = m_impl->engine->frameCount();
    m_impl->syncStep = m_impl->stepCount;
    m_impl->findEnters();
    m_impl->deliver();
}

// ---- queries --------------------------------------------------------------------

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    bool hitTriggers = true;
    btVector3 normal, point;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderProxy* p = proxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!p || (p->trigger && !hitTriggers)) return false;
        return mask.contains(p->collider->gameObject().layer());
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // Bullet passes over hits farther than m_closestHitFraction, so lowering it here leaves
        // the nearest hit at the end.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

} // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           LayerMask mask, QueryTriggers triggers, RaycastHit* hit) {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too, along with a zero direction and a
    // range of 0 or less.
    if (!(len > 0) || !(maxDistance > 0)) return false;
    syncIfStale();
    const Vec3 dir = direction / len;
    // An infinite range would give infinite or NaN end points, so the ray is cut at 100000 units.
    const float reach = std::min(maxDistance, 1.0e5f);
    RayCallback cb;
    cb.mask = mask;
    cb.hitTriggers = triggers == QueryTriggers::Collide ||
                     (triggers == QueryTriggers::UseGlobal && m_queriesHitTriggers);
    const btVector3 from = bt(origin), to = bt(origin + dir * reach);
    m_impl->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        ColliderProxy* p = proxyOf(cb.m_collisionObject);
        hit->collider = p->collider;
        hit->rigidbody = p->collider->attachedRigidbody();
        hit->distance = cb.m_closestHitFraction * reach;
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(vec(cb.normal));
    }
    return true;
}

} // namespace tether
