/*
 * Keeps each object's local pose and place in the hierarchy, and derives world values by walking
 * up the parents on each request, with nothing cached. World setters convert into the parent's
 * space and end in the local setters, which mark the subtree changed for the current epoch.
 * Watched transforms that are marked also go on the engine's changed list, with m_changedSlot
 * holding their index there. A transform is listed either among its parent's children or, through
 * its owner, in the engine's roots.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace tether {

// The entry is nulled, not erased, because other transforms hold indices into the same list;
// readers of the list must expect nulls.
Transform::~Transform() {
    // A transform on the changed list leaves it when its object goes.
    if (m_changedSlot >= 0)
        m_owner->m_engine->m_changedTransforms[static_cast<size_t>(m_changedSlot)] = nullptr;
}

// Writing the value it already has is no change.
void Transform::setLocalPosition(const Vec3& p) {
    const bool same = p == m_localPosition;
    m_localPosition = p;
    if (!same) markChanged();
}

void Transform::setLocalRotation(const Quat& q) {
    assignLocalRotation(glm::normalize(q));
}

void Transform::setLocalEulerAngles(const Vec3& e) {
    assignLocalRotation(math::fromEuler(e));
}

// Expects a unit quaternion: setLocalRotation normalizes first and fromEuler already returns one.
// The comparison is exact, so even a tiny difference counts as a change.
void Transform::assignLocalRotation(const Quat& q) {
    const bool same = q == m_localRotation;
    m_localRotation = q;
    if (!same) markChanged();
}

void Transform::setLocalScale(const Vec3& s) {
    const bool same = s == m_localScale;
    m_localScale = s;
    if (!same) markChanged();
}

// Marked once per epoch: a transform marked in the current epoch has its whole
// subtree marked too (objects made or re-parented later are marked as they
// come), so marking it again stops at once. Moving an object many times
// between two looks of the physics world costs one walk of its subtree.
void Transform::markChanged() {
    Engine& engine = *m_owner->m_engine;
    if (m_changeStamp != engine.m_transformEpoch) markTree(engine, engine.m_transformEpoch);
}

void Transform::markTree(Engine& engine, uint64_t epoch) {
    // Stamped before the children are visited; a child that already carries this epoch is skipped
    // with its whole subtree.
    m_changeStamp = epoch;
    // The slot test keeps a transform from being listed twice while an earlier entry is still
    // waiting.
    if (m_watchers && m_changedSlot < 0) {
        m_changedSlot = static_cast<int32_t>(engine.m_changedTransforms.size());
        engine.m_changedTransforms.push_back(this);
    }
    for (Transform* c : m_children)
        if (c->m_changeStamp != epoch) c->markTree(engine, epoch);
}

// Watches are counted, so each service pairs its watch with one unwatch.
void Transform::watch() {
    Engine& engine = *m_owner->m_engine;
    ++m_watchers;
    // Changed in this epoch already: its later changes would not be seen.
    if (m_changeStamp == engine.m_transformEpoch && m_changedSlot < 0) {
        m_changedSlot = static_cast<int32_t>(engine.m_changedTransforms.size());
        engine.m_changedTransforms.push_back(this);
    }
}

void Transform::unwatch() {
    // Stops at zero instead of wrapping. An entry already on the changed list stays there, so a
    // listed transform may have no watchers left.
    if (m_watchers) --m_watchers;
}

Vec3 Transform::position() const {
    if (!m_parent) return m_localPosition;
    // The parent applies its scale, then rotation, then position: a local (1, 0, 0) under an
    // unrotated parent at (10, 0, 0) with scale 2 lands at (12, 0, 0). Each level walks the
    // ancestors again, so deep hierarchies cost more.
    return m_parent->transformPoint(m_localPosition);
}

Quat Transform::rotation() const {
    if (!m_parent) return m_localRotation;
    return glm::normalize(m_parent->rotation() * m_localRotation);
}

Vec3 Transform::lossyScale() const {
    if (!m_parent) return m_localScale;
    return m_parent->lossyScale() * m_localScale;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return position() + rotation() * (lossyScale() * local);
}

// Undoes transformPoint in reverse order: position, rotation, then scale. An axis with zero scale
// has no inverse and yields 0 instead of infinity or NaN.
Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    const Vec3 s = lossyScale();
    const Vec3 d = glm::inverse(rotation()) * (world - position());
    auto safe = [](float v, float by) { return by == 0 ? 0.0f : v / by; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 m = glm::mat4_cast(rotation());
    const Vec3 s = lossyScale();
    // Scaling the rotation's columns makes the matrix translation * rotation * scale, so it maps
    // points as transformPoint does.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(position(), 1);
    return m;
}

void Transform::setPosition(const Vec3& p) {
    setLocalPosition(m_parent ? m_parent->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& q) {
    // Solves parent * local = q for the local rotation.
    setLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * q : glm::normalize(q));
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // A target at the transform's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(math::lookRotation(dir, worldUp));
}

void Transform::rotateSelf(const Vec3& eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; rotateWorld multiplies on the
    // left for world axes.
    setLocalRotation(m_localRotation * math::fromEuler(eulerDegrees));
}

void Transform::rotateWorld(const Vec3& eulerDegrees) {
    setRotation(math::fromEuler(eulerDegrees) * rotation());
}

Transform* Transform::find(std::string_view name) const {
    for (Transform* c : m_children)
        if (c->m_owner->name() == name) return c;
    return nullptr;
}

size_t Transform::siblingIndex() const {
    if (m_parent) {
        const auto& list = m_parent->m_children;
        auto it = std::find(list.begin(), list.end(), this);
        return static_cast<size_t>(it - list.begin());
    }
    const auto& roots = m_owner->m_engine->roots();
    auto it = std::find(roots.begin(), roots.end(), m_owner);
    return static_cast<size_t>(it - roots.begin());
}

// A transform counts as its own ancestor here, and setParent relies on that to refuse parenting a
// transform to itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return t;
}

// Leaves the transform in neither list, so the caller must link it again at once. Erasing keeps
// the order of the remaining siblings.
void Transform::detachFromParent() {
    Engine& engine = *m_owner->m_engine;
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_parent = nullptr;
    } else {
        auto& roots = engine.m_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), m_owner), roots.end());
    }
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && parent->isChildOf(*this)) return; // would make a cycle
    // The world pose must be read before detaching, since it is derived through the old parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    detachFromParent();
    Engine& engine = *m_owner->m_engine;
    if (parent) {
        m_parent = parent;
        parent->m_children.push_back(this);
    } else {
        engine.m_roots.push_back(m_owner);
        m_owner->m_kept = false;
    }
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        const Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
        auto safe = [](float v, float by) { return by == 0 ? 0.0f : v / by; };
        // Divides out the new parent's scale: world scale 2 under a parent of 4 becomes 0.5. It
        // bypasses setLocalScale, so the markChanged below covers it.
        m_localScale = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
    }
    // Needed even when the local values stay the same, because a new parent can still move the
    // transform in the world.
    markChanged();
    engine.propagateActivation(*m_owner);
}

// A Transform is not an Object and has no id of its own, so the handle stores its game object and
// get goes back through it.
Ref<Transform>::Ref(Transform* t) : m_object(t ? &t->gameObject() : nullptr) {}

Transform* Ref<Transform>::get() const {
    GameObject* o = m_object.get();
    return o ? &o->transform() : nullptr;
}

Transform* Ref<Transform>::operator->() const {
    Transform* t = get();
    if (!t) throwMissingReference(wasSet() ? "destroyed transform" : "unset transform");
    return t;
}

} // namespace tether
