#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace tether {

class Engine;
class GameObject;

/// Position, rotation and scale of a game object relative to its parent, with
/// the world values derived on request. Every game object has exactly one.
class Transform {
  public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_owner; }

    Vec3 localPosition() const { return m_localPosition; }
    Quat localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return math::toEuler(m_localRotation); }
    void setLocalEulerAngles(const Vec3& e);

    Vec3 position() const;
    Quat rotation() const;
    /// World scale, ignoring any rotation between the axes of the parents.
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(math::fromEuler(e)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q) {
        setPosition(p);
        setRotation(q);
    }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    /// Turns the transform so that its forward axis points at `target`.
    void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
    void lookAt(const Transform& target) { lookAt(target.position()); }
    /// Rotates by Euler angles (degrees) about the transform's own axes.
    void rotateSelf(const Vec3& eulerDegrees);
    /// Rotates by Euler angles (degrees) about the world axes.
    void rotateWorld(const Vec3& eulerDegrees);

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Mat4 localToWorldMatrix() const;

    Transform* parent() const { return m_parent; }
    /// Re-parents; with `worldPositionStays` the world pose is kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return m_children.size(); }
    Transform* child(size_t index) const {
        return index < m_children.size() ? m_children[index] : nullptr;
    }
    const std::vector<Transform*>& children() const { return m_children; }
    /// Direct child by name, or null.
    Transform* find(std::string_view name) const;
    size_t siblingIndex() const;
    bool isChildOf(const Transform& ancestor) const;
    Transform* root();

    /// The change epoch (Engine::transformEpoch) in which this transform last
    /// changed: its position, rotation, scale, parent or activation, or those
    /// of a parent. A service that remembers the epoch it last looked in
    /// finds what moved since with `changeStamp() > seen`, without polling.
    uint64_t changeStamp() const { return m_changeStamp; }
    /// Marks this transform and its subtree changed (the setters do this).
    void markChanged();
    /// Services that keep something in step with this transform watch it:
    /// a watched transform that changes is put on the engine's list of
    /// changed transforms (Engine::takeChangedTransforms).
    void watch();
    void unwatch();

  private:
    friend class GameObject;
    friend class Engine;
    void detachFromParent();
    void markTree(Engine& engine, uint64_t epoch);
    void assignLocalRotation(const Quat& q);

    GameObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition{0};
    Quat m_localRotation{1, 0, 0, 0};
    Vec3 m_localScale{1};
    uint64_t m_changeStamp = 0;
    uint32_t m_watchers = 0;
    int32_t m_changedSlot = -1; // place on the engine's list of changed transforms
};

/// Weak reference to a transform: it names the transform's game object, so it
/// goes empty when that object is destroyed.
template <>
class Ref<Transform> {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(Transform* t);
    Ref(const Ref<GameObject>& object) : m_object(object) {}

    Transform* get() const;
    Transform* operator->() const;
    Transform& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return m_object == o.m_object; }
    bool wasSet() const { return m_object.wasSet(); }
    void reset() { m_object.reset(); }
    const Ref<GameObject>& object() const { return m_object; }

  private:
    Ref<GameObject> m_object;
};

} // namespace tether
