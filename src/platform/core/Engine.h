#pragma once
#include "platform/core/Coroutine.h"
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/System.h"

namespace tether {

class TypeRegistry;

/// The runtime: owns every game object, runs the frame in the order of
/// docs/frame-order.md, and holds the clock, routines and delayed calls.
/// One engine is current at a time (tests create their own).
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    /// Runs one frame of `dt` seconds (unscaled).
    void step(double dt);
    void stepFrames(int frames, double dt);

    // Objects
    /// Creates an active object at the root (or under `parent`).
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    /// Destroys the object at the end of the frame (or after `delay` seconds).
    void destroy(GameObject& object, float delay = 0);
    void destroy(Component& component);
    /// Destroys at once, outside the frame (scene unloading, teardown).
    void destroyImmediate(GameObject& object);
    void keepAcrossLoads(GameObject& object);
    const std::vector<GameObject*>& roots() const { return m_roots; }
    /// Number of objects created and not yet destroyed.
    size_t objectCount() const { return m_objects.size(); }
    /// Components on live objects, and delayed calls waiting (counted on
    /// demand, for soak tests; nothing per frame).
    size_t componentCount() const;
    size_t delayedCallCount() const { return m_delayed.size(); }

    /// First object named `name` anywhere, hierarchy order, active only.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// "/A/B/C": by name from the roots; the first match where names repeat.
    /// Inactive objects are found too.
    GameObject* findPath(std::string_view path) const;
    /// Every object in hierarchy order (depth-first from each root).
    void forEachObject(const std::function<void(GameObject&)>& fn) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject([&](GameObject& o) {
            if (found || (!includeInactive && !o.activeInHierarchy())) return;
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    if (!includeInactive && !c->enabled()) continue;
                    found = t;
                    return;
                }
        });
        return found;
    }

    /// The current transform change epoch (see Transform::changeStamp).
    uint64_t transformEpoch() const { return m_transformEpoch; }
    /// Ends the current epoch and returns it: a transform that changes from
    /// now on has a changeStamp() above the returned value.
    uint64_t advanceTransformEpoch() { return m_transformEpoch++; }
    /// Counts changes of the hierarchy's shape: objects made, re-parented,
    /// switched on or off. What keeps a few components in hierarchy order
    /// sorts them again only when this moved.
    uint64_t hierarchyEpoch() const { return m_hierarchyEpoch; }
    /// Whether a destruction may be due before the frame ends: an object
    /// destroyed with no delay is destroyQueued() until then. Walks that leave
    /// out queued objects (drawing) need to look for them only while this holds.
    bool destructionDue() const;
    /// Hands over the watched transforms (Transform::watch) that changed, or
    /// whose parent or activation changed, since the last call, and starts a
    /// new epoch. Entries of objects destroyed meanwhile are null. `out`
    /// keeps its storage, so a steady frame allocates nothing.
    void takeChangedTransforms(std::vector<Transform*>& out);

    /// Scene loading support: while suspended, new objects are built without
    /// running their hooks; `activateLoaded` then runs creation in hierarchy
    /// order.
    void suspendActivation() { ++m_activationSuspended; }
    void activateLoaded(const std::vector<GameObject*>& newRoots);
    /// Destroys every object not kept across loads, at once.
    void unloadScene();

    // Services
    /// The engine's one service of type S (physics world, tweens, input, ...),
    /// created and added to the frame on first use, destroyed after every
    /// object when the engine goes.
    template <class S>
    S& service() {
        for (auto& [type, owned] : m_services)
            if (type == typeid(S)) return static_cast<S&>(*owned);
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        m_services.emplace_back(typeid(S), std::move(owned));
        addSystem(&ref);
        return ref;
    }
    /// The service of type S if one was created, else null.
    template <class S>
    S* findService() const {
        for (auto& [type, owned] : m_services)
            if (type == typeid(S)) return static_cast<S*>(owned.get());
        return nullptr;
    }
    void addSystem(System* system);
    void removeSystem(System* system);
    /// Runs in phase 1 to apply a pending scene load (set by the scene manager).
    /// The hook returns true when it loaded a scene.
    void setSceneLoadHook(std::function<bool()> hook) { m_sceneLoadHook = std::move(hook); }
    void setRegistry(const TypeRegistry* registry) { m_registry = registry; }
    const TypeRegistry* registry() const { return m_registry; }

    // Clock
    double time() const { return m_time; }
    double deltaTime() const { return m_inFixedStep ? kFixed * m_timeScale : m_delta; }
    double unscaledDeltaTime() const { return m_unscaledDelta; }
    float timeScale() const { return m_timeScale; }
    void setTimeScale(float s) { m_timeScale = s < 0 ? 0 : s; }
    int64_t frameCount() const { return m_frame; }
    bool inFixedStep() const { return m_inFixedStep; }

    /// Wall-clock milliseconds of the last frame, measured only while asked
    /// for (the developer overlay): the fixed steps (physics), the render
    /// phase (drawing) and the whole step.
    struct FrameTimes {
        double fixedMs = 0, renderMs = 0, totalMs = 0;
    };
    void measureFrames(bool on) { m_measure = on; }
    const FrameTimes& frameTimes() const { return m_frameTimes; }

    // Routines and delayed calls (used through Component)
    void startRoutine(Component& owner, Routine routine);
    void scheduleWait(co::coroutine_handle<> h, WaitRequest&& request);
    void invoke(Component& c, std::string_view method, double delay, double rate);
    void cancelInvoke(const Component& c, std::string_view method);
    bool isInvoking(const Component& c, std::string_view method) const;
    size_t routineCount() const;

    /// Runs a component hook, logging (not propagating) what it throws, the
    /// way the frame does.
    static void guarded(Component& c, const char* hook, const std::function<void()>& fn);

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    static constexpr double kFixed = 0.02;
    static constexpr double kNever = 1e300;

    struct RoutineSlot {
        co::coroutine_handle<> handle;
        Ref<GameObject> object;
        Ref<Component> component;
        uint32_t epoch = 0;
    };
    struct Waiting {
        uint64_t routine; // key into m_routineInfo
        WaitRequest request;
        double due = 0;
        int64_t readyFrame = 0;
        uint64_t seq = 0; // the order waits began in, which is the order they resume in
    };
    struct DelayedCall {
        Ref<Component> target;
        const std::string* method; // in m_invokedNames
        double due;
        double rate; // <= 0: once
        uint64_t seq;
        bool cancelled = false;
    };
    struct PendingDestroy {
        Ref<GameObject> object;
        double due;
    };

    // Lifecycle plumbing used by GameObject and Component.
    void onAttached(Component& c, const std::type_info& cppType);
    void propagateActivation(GameObject& o);
    void activateTree(GameObject& o);
    void deactivateTree(GameObject& o);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void registerHooks(Component& c);
    void unregisterHooks(Component& c);
    void destroyNow(GameObject& o);
    void destroyComponentNow(Component& c);
    void runStarts();
    // By index: a service made on first use during a phase (a button's
    // listener that starts the first sound) joins the list without
    // invalidating the walk.
    template <class F>
    void eachSystem(F&& fn) {
        for (size_t i = 0; i < m_systems.size(); ++i)
            fn(*m_systems[i]);
    }
    void runHookList(int list, const char* name, void (Component::*hook)());
    void compactLists();
    void resumeRoutines(WaitKind phaseKind);
    void collectTimed();
    void runDelayedCalls();
    /// Drops cancelled calls and those whose component is gone.
    void purgeDelayedCalls();
    void runDestruction();
    bool routineAlive(const RoutineSlot& r) const;
    void resume(uint64_t key);

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;
    std::vector<System*> m_systems;
    std::vector<std::pair<std::type_index, std::unique_ptr<System>>> m_services;
    std::function<bool()> m_sceneLoadHook;
    const TypeRegistry* m_registry = nullptr;
    int m_activationSuspended = 0;

    uint64_t m_transformEpoch = 1;
    uint64_t m_hierarchyEpoch = 0;
    std::vector<Transform*> m_changedTransforms;

    std::vector<Component*> m_lists[3]; // update, fixedUpdate, lateUpdate
    bool m_listsDirty = false;
    std::vector<Ref<Component>> m_startQueue;

    std::vector<std::pair<uint64_t, RoutineSlot>> m_routines; // sorted by key
    uint64_t m_nextRoutine = 1;
    uint64_t m_runningRoutine = 0;
    // Waits for seconds are kept apart and looked at only once the earliest
    // of them can be due, so a routine that sleeps costs nothing per frame.
    std::vector<Waiting> m_waiting; // next frame, a condition, end of frame
    std::vector<Waiting> m_timed;   // seconds of game time
    std::vector<Waiting> m_waitingScratch, m_timedScratch, m_mergeScratch;
    double m_nextTimedDue = kNever;
    uint64_t m_waitSeq = 0;
    bool m_routineSweep = false; // an object went inactive or away since the last sweep
    std::vector<DelayedCall> m_delayed;
    // Every method name ever invoked, kept so that a call waiting to run holds
    // no string of its own: invoking allocates nothing once a name is known.
    std::deque<std::string> m_invokedNames;
    std::vector<size_t> m_dueScratch;
    uint64_t m_delayedSeq = 0;
    double m_nextDelayedDue = kNever; // no delayed call falls due before this
    bool m_inDelayedCalls = false;    // calls run by index: none may be removed meanwhile
    std::vector<Ref<Component>> m_componentDestroys;
    std::vector<PendingDestroy> m_destroys;
    double m_nextDestroyDue = kNever;

    double m_time = 0;
    double m_delta = 0;
    double m_unscaledDelta = 0;
    double m_fixedAccumulator = 0;
    float m_timeScale = 1;
    int64_t m_frame = 0;
    bool m_inFixedStep = false;
    int m_phase = 0;
    bool m_measure = false;
    FrameTimes m_frameTimes;
};

} // namespace tether
