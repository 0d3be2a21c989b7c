#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Object.h"

namespace tether {

class GameObject;
class Transform;
class TypeInfo;
class Collider;
struct Collision;
struct ControllerColliderHit;
class Routine;

/// The hooks that the frame visits through per-hook lists. A component is on
/// a list only when its class overrides that hook.
enum HookBits : uint32_t {
    HookUpdate = 1u << 0,
    HookFixedUpdate = 1u << 1,
    HookLateUpdate = 1u << 2,
    HookTriggerEnter = 1u << 3,
    HookCollisionEnter = 1u << 4,
    HookControllerHit = 1u << 5,
};

/// A behaviour attached to a game object. Lifecycle, in order: awake (when the
/// object first becomes active), onEnable (each time it becomes enabled and
/// active), start (before its first frame), then the per-frame hooks;
/// onDisable and onDestroy at the end. docs/frame-order.md gives the phases.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *m_owner; }
    Transform& transform() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    /// Destroyed at the end of the frame (Engine::destroy(Component&)).
    bool destroyQueued() const { return m_destroyQueued; }

    /// The registered type, or null for an unregistered (test-only) class.
    const TypeInfo* type() const { return m_type; }
    std::string_view typeName() const;
    uint32_t hookMask() const { return m_hooks; }

    /// Starts a routine owned by this component's object; it runs at once up
    /// to its first wait. It stops when the object is deactivated or destroyed.
    void startRoutine(Routine routine);
    /// Calls the registered method `method` after `delay` seconds of game time.
    void invoke(std::string_view method, float delay);
    /// Calls `method` after `delay`, then every `rate` seconds.
    void invokeRepeating(std::string_view method, float delay, float rate);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;
    bool isInvoking() const;

    template <class T>
    T* getComponent() const;

    /// Called after this component's fields were written from outside (a
    /// scenario's set step, or code that changes a collider that has never
    /// moved): services that keep a copy of them read them again.
    virtual void fieldsChanged() {}

    // Hooks are public so that the frame can tell, at compile time, which ones a
    // class overrides; components declare their overrides public as well.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Contacts are delivered by the physics service to every component of both
    // objects that defines the hook, in the fixed step.
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void onControllerColliderHit(const ControllerColliderHit& hit) { (void)hit; }

  private:
    friend class GameObject;
    friend class Engine;

    GameObject* m_owner = nullptr;
    const TypeInfo* m_type = nullptr;
    uint32_t m_hooks = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableCalled = false; // onEnable ran and onDisable has not since
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyQueued = false;
    int32_t m_listSlot[3] = {-1, -1, -1}; // index in the update / fixed / late lists
};

/// Which hooks class T overrides, found at compile time: a member pointer to
/// a hook that T does not override still has Component as its class.
template <class T>
constexpr uint32_t hookMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
        m |= HookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
        m |= HookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)>)
        m |= HookTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter),
                                  void (Component::*)(const Collision&)>)
        m |= HookCollisionEnter;
    if constexpr (!std::is_same_v<decltype(&T::onControllerColliderHit),
                                  void (Component::*)(const ControllerColliderHit&)>)
        m |= HookControllerHit;
    return m;
}

} // namespace tether
