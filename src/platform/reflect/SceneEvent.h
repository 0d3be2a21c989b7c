#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/reflect/Arg.h"

namespace tether {

class GameObject;
class TypeInfo;
struct MethodInfo;

/// A designer-wired call: a registered operation on a component (or on the
/// object itself when `type` is the GameObject type) of `target`.
struct PersistentCall {
    Ref<GameObject> target;
    const TypeInfo* type = nullptr;
    const MethodInfo* method = nullptr;
    Arg arg;
};

/// A designer-wired list of calls plus run-time callbacks. Firing calls the
/// wired calls in order, then the callbacks in the order added, from a
/// snapshot: a callback that changes the list affects the next firing.
/// An event is absent until scene data or code creates it.
class SceneEvent {
  public:
    explicit operator bool() const { return m_present; }
    bool present() const { return m_present; }
    /// Makes an absent event present (and empty).
    void create() { m_present = true; }

    /// Adds a run-time callback (creating the event if it was absent).
    void addListener(std::function<void()> callback);
    /// Removes every run-time callback; the wired calls stay.
    void removeAllListeners();
    void invoke() const;

    size_t listenerCount() const { return m_listeners ? m_listeners->size() : 0; }
    const std::vector<PersistentCall>& persistentCalls() const { return m_calls; }
    void addPersistentCall(PersistentCall call) {
        m_present = true;
        m_calls.push_back(std::move(call));
    }

  private:
    using Listeners = std::vector<std::function<void()>>;
    bool m_present = false;
    std::vector<PersistentCall> m_calls;
    // Copy-on-write, so that firing takes its snapshot without allocating.
    std::shared_ptr<const Listeners> m_listeners;
};

/// Calls one persistent call; false (and a log line) when its target is gone.
bool invokePersistentCall(const PersistentCall& call);

} // namespace tether
