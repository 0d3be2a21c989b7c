/*
 * Runs the world frame by frame: step advances the clocks, then goes through starts, fixed steps,
 * input, updates, routines, delayed calls, tweens, late updates, rendering and destruction in a
 * fixed order. The engine owns the objects through m_objects, while the hierarchy, the hook lists
 * and the queues only refer to them. Activation changes go through propagateActivation, which
 * wakes, enables or disables whole subtrees and so fills the hook lists and the start queue that
 * step works through. Hooks may change all of this while it is being walked, hence the indexes,
 * nulled slots, swapped-out queues and deferred destruction.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

namespace {
// The engine constructed last. A destructor clears it only if it still points to that engine, so
// destroying an older engine leaves a newer one current.
Engine* g_current = nullptr;

// Visits a parent before its children. The child list is read again at each step, so fn may add
// children but must not remove any, or a sibling would be skipped.
template <class F>
void forEachInTree(GameObject& o, F&& fn) {
    fn(o);
    for (size_t i = 0; i < o.transform().children().size(); ++i)
        forEachInTree(o.transform().children()[i]->gameObject(), fn);
}

constexpr int kUpdateList = 0, kFixedList = 1, kLateList = 2;
// Indexed by the list numbers above, as are m_lists and a component's m_listSlot, so all of them
// must keep the same order.
constexpr uint32_t kListBits[3] = {HookUpdate, HookFixedUpdate, HookLateUpdate};
} // namespace

Engine::Engine() {
    g_current = this;
    m_registry = &TypeRegistry::global();
}

Engine::~Engine() {
    // Suspended coroutines are destroyed first, while the objects that their local variables may
    // refer to still exist.
    for (auto& [key, slot] : m_routines)
        if (slot.handle) slot.handle.destroy();
    m_routines.clear();
    m_waiting.clear();
    m_timed.clear();
    // Tear down without hooks: the process or test is done with this world.
    m_roots.clear();
    m_objects.clear();
    // Services outlive the objects, whose destructors may still talk to them.
    m_systems.clear();
    // Popping from the back destroys the last service first, so a service can still use those
    // before it in the list from its own destructor.
    while (!m_services.empty())
        m_services.pop_back();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::currentOrNull() {
    return g_current;
}

// Runs one hook and turns an exception into a log line, so a failing component does not keep the
// others from their turn. The component must outlive fn, since its name and path are read after a
// throw.
void Engine::guarded(Component& c, const char* hook, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::error(std::string(e.what()) + " in " + std::string(c.typeName()) + "." + hook +
                   " on " + c.gameObject().path());
    } catch (...) {
        Log::error("unknown error in " + std::string(c.typeName()) + "." + hook + " on " +
                   c.gameObject().path());
    }
}

// The frame. Each phase is one block, in the order of docs/frame-order.md.
namespace {
double nowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

void Engine::step(double dt) {
    const double began = m_measure ? nowMs() : 0;
    double mark = 0;
    // A negative step counts as zero, so it cannot turn the clock back.
    if (dt < 0) dt = 0;
    m_unscaledDelta = dt;
    m_delta = dt * m_timeScale;
    m_time += m_delta;
    ++m_frame;

    // 1. Service start-of-frame work (ad SDK reports), then a pending scene load.
    m_phase = 1;
    eachSystem([&](System& s) { s.frameStart(); });
    // The hook is asked once per frame, after the systems' frameStart; only a true result tells
    // the systems that a scene was loaded.
    if (m_sceneLoadHook && m_sceneLoadHook()) eachSystem([&](System& s) { s.sceneLoaded(); });

    // 2. Creation and enabling happen when objects become active (scene loads
    //    run them in hierarchy order through activateLoaded).
    // 3. First-frame start of every component enabled since the last frame.
    m_phase = 3;
    runStarts();

    // 4. Fixed steps owed by the clock: components, then the physics world.
    m_phase = 4;
    if (m_measure) mark = nowMs();
    m_fixedAccumulator += m_delta;
    // The epsilon lets a step run when rounding leaves the accumulator a hair short. If kFixed
    // were 0.02, a frame of 0.05 from an empty accumulator would run two steps and carry 0.01
    // over.
    while (m_fixedAccumulator >= kFixed - Time::kEpsilon) {
        m_fixedAccumulator -= kFixed;
        m_inFixedStep = true;
        runHookList(kFixedList, "fixedUpdate", &Component::fixedUpdate);
        eachSystem([&](System& s) { s.fixedStep(static_cast<float>(kFixed)); });
        m_inFixedStep = false;
    }
    // A step taken within the epsilon leaves a tiny negative remainder, which is dropped here.
    if (m_fixedAccumulator < 0) m_fixedAccumulator = 0;
    if (m_measure) m_frameTimes.fixedMs = nowMs() - mark;

    // 5. Input, UI pointer events and clicks.
    m_phase = 5;
    eachSystem([&](System& s) { s.input(); });

    // 6. Per-frame hook, then per-frame service work (navigation agents).
    m_phase = 6;
    runHookList(kUpdateList, "update", &Component::update);
    eachSystem([&](System& s) { s.afterUpdate(static_cast<float>(m_delta)); });

    // 7. Routines due after a frame, a wait or a condition; then delayed calls.
    m_phase = 7;
    resumeRoutines(WaitKind::NextFrame);
    runDelayedCalls();

    // 8. Tweens.
    m_phase = 8;
    eachSystem([&](System& s) { s.tweens(static_cast<float>(m_delta)); });

    // 9. After-frame hook.
    m_phase = 9;
    runHookList(kLateList, "lateUpdate", &Component::lateUpdate);

    // 10. Render.
    m_phase = 10;
    if (m_measure) mark = nowMs();
    eachSystem([&](System& s) { s.render(); });
    if (m_measure) m_frameTimes.renderMs = nowMs() - mark;

    // 11. End-of-frame routines, then deferred destruction.
    m_phase = 11;
    // These routines come before destruction, so they can still use another object that was queued
    // for destruction in this frame. A routine whose own object is queued is not resumed.
    resumeRoutines(WaitKind::EndOfFrame);
    runDestruction();
    eachSystem([&](System& s) { s.frameEnd(); });
    // Zero means outside a frame: scheduleWait then makes a new wait ready from the next frame at
    // the earliest.
    m_phase = 0;
    if (m_measure) m_frameTimes.totalMs = nowMs() - began;
}

void Engine::stepFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i)
        step(dt);
}

// ---- objects --------------------------------------------------------------

GameObject& Engine::createObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& o = *owned;
    // The stored index lets destroyNow take an object out of m_objects without a search.
    o.m_storageIndex = m_objects.size();
    m_objects.push_back(std::move(owned));
    if (parent) {
        o.m_transform.m_parent = parent;
        parent->m_children.push_back(&o.m_transform);
    } else {
        m_roots.push_back(&o);
    }
    o.m_transform.markChanged(); // a new object counts as changed
    // While activation is suspended this only raises the hierarchy epoch, and the object stays
    // inactive until activateLoaded wakes its root.
    propagateActivation(o);
    return o;
}

// Hands the list over by swapping, so the caller's old storage serves for the next changes.
// Entries can be null, and a slot of -1 marks a transform as no longer listed.
void Engine::takeChangedTransforms(std::vector<Transform*>& out) {
    out.clear();
    out.swap(m_changedTransforms);
    for (Transform* t : out)
        if (t) t->m_changedSlot = -1;
    advanceTransformEpoch();
}

bool Engine::destructionDue() const {
    return m_nextDestroyDue <= m_time + Time::kEpsilon;
}

// Without a delay the object is flagged at once, so searches skip it and its routines are no
// longer resumed, but it exists until runDestruction. With a delay it stays unflagged and works as
// usual until then; several delayed requests may be queued, and the earliest one takes effect.
void Engine::destroy(GameObject& object, float delay) {
    if (object.m_destroyQueued) return;
    if (delay <= 0) {
        object.m_destroyQueued = true;
        m_routineSweep = true;
        m_destroys.push_back({&object, m_time});
    } else {
        m_destroys.push_back({&object, m_time + delay});
    }
    m_nextDestroyDue = std::min(m_nextDestroyDue, m_destroys.back().due);
}

// Only flags and queues the component. It stays in its hook lists until runDestruction, so a
// lateUpdate later in the same frame still reaches it.
void Engine::destroy(Component& component) {
    if (component.m_destroyQueued) return;
    component.m_destroyQueued = true;
    m_componentDestroys.push_back(&component);
}

// Runs the hooks and frees the object before returning. Inside a delayed call the purge is left to
// runDelayedCalls, which is then holding indexes into m_delayed.
void Engine::destroyImmediate(GameObject& object) {
    destroyNow(object);
    // Scene loads destroy the old scene this way: its delayed calls go with it.
    if (!m_inDelayedCalls) purgeDelayedCalls();
}

size_t Engine::componentCount() const {
    size_t n = 0;
    for (const auto& o : m_objects)
        n += o->components().size();
    return n;
}

// The flag goes on the root because unloadScene looks at roots only, so keeping one child keeps
// its whole tree.
void Engine::keepAcrossLoads(GameObject& object) {
    Transform* root = object.m_transform.root();
    root->gameObject().m_kept = true;
}

// Walks parents before children, in sibling order. Pushing in reverse makes the first sibling pop
// first: roots A (with child B) and C are visited as A, B, C. Children are read after fn returns,
// so fn must not destroy the object it is given.
void Engine::forEachObject(const std::function<void(GameObject&)>& fn) const {
    std::vector<GameObject*> stack;
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        fn(*o);
        const auto& ch = o->m_transform.m_children;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
}

GameObject* Engine::find(std::string_view name) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        // The walk cannot be stopped early, so the test of found keeps the first match in
        // hierarchy order.
        if (!found && o.activeInHierarchy() && !o.m_destroyQueued && o.name() == name) found = &o;
    });
    return found;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy() && !o.m_destroyQueued && o.tag() == tag) found = &o;
    });
    return found;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && !o.m_destroyQueued && o.tag() == tag) out.push_back(&o);
    });
    return out;
}

static GameObject* findBelow(const std::vector<Transform*>& level, std::string_view rest);

static GameObject* matchPath(GameObject& o, std::string_view rest) {
    // `rest` is what follows this object's name: "" or "/Child/...".
    if (rest.empty()) return &o;
    // Dropping the slash turns "/Child/Leaf" into the "Child/Leaf" that findBelow expects.
    return findBelow(o.transform().children(), rest.substr(1));
}

// Splits "Door/Handle" into the name "Door" and the tail "/Handle". If the first Door has no
// Handle below it, the loop goes on to the next sibling named Door, so duplicate names do not hide
// a path.
static GameObject* findBelow(const std::vector<Transform*>& level, std::string_view rest) {
    const size_t slash = rest.find('/');
    const std::string_view name = rest.substr(0, slash);
    const std::string_view tail = slash == std::string_view::npos ? "" : rest.substr(slash);
    for (Transform* t : level)
        if (t->gameObject().name() == name && !t->gameObject().destroyQueued())
            if (GameObject* g = matchPath(t->gameObject(), tail)) return g;
    return nullptr;
}

// Needs a leading slash and at least one more character, and begins at the roots. Unlike find it
// also returns inactive objects; those queued for destruction are passed over at each level.
GameObject* Engine::findPath(std::string_view path) const {
    if (path.empty() || path.front() != '/' || path.size() < 2) return nullptr;
    path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const std::string_view tail = slash == std::string_view::npos ? "" : path.substr(slash);
    for (GameObject* root : m_roots)
        if (root->name() == name && !root->m_destroyQueued)
            if (GameObject* g = matchPath(*root, tail)) return g;
    return nullptr;
}

void Engine::activateLoaded(const std::vector<GameObject*>& newRoots) {
    // Suspension nests: one level is taken back here, and while another remains
    // propagateActivation leaves the objects as they are.
    if (m_activationSuspended > 0) --m_activationSuspended;
    for (GameObject* r : newRoots)
        if (ObjectTable::find(r->objectId())) propagateActivation(*r);
}

void Engine::unloadScene() {
    // The roots are collected first because a hook run by destroyNow may create an object, which
    // adds to m_roots and would upset a walk over it.
    std::vector<GameObject*> doomed;
    for (GameObject* r : m_roots)
        if (!r->m_kept) doomed.push_back(r);
    for (GameObject* r : doomed)
        destroyNow(*r);
    // The destroyed objects' delayed calls go now rather than when the next
    // call falls due, so scenes loaded in quick succession do not pile them up.
    if (!m_inDelayedCalls) purgeDelayedCalls();
}

void Engine::addSystem(System* system) {
    m_systems.push_back(system);
}

void Engine::removeSystem(System* system) {
    m_systems.erase(std::remove(m_systems.begin(), m_systems.end(), system), m_systems.end());
}

// ---- lifecycle ------------------------------------------------------------

void Engine::onAttached(Component& c, const std::type_info& cppType) {
    // typeid(void) stands for a caller with no C++ type to give, so no lookup is made. The
    // registered hook mask is used only when the component has none yet.
    if (!c.m_type && m_registry && cppType != typeid(void)) c.m_type = m_registry->find(cppType);
    if (c.m_type && !c.m_hooks) c.m_hooks = c.m_type->hooks;
    GameObject& o = *c.m_owner;
    // On an inactive object, or while activation is suspended, nothing runs yet; activateTree
    // wakes the component when the object becomes active.
    if (!o.m_activeInHierarchy || m_activationSuspended > 0) return;
    c.m_awoken = true;
    guarded(c, "awake", [&] { c.awake(); });
    // awake may have switched the object off, disabled or destroyed the component, or already
    // enabled it through setEnabled, so everything is tested afresh.
    if (c.m_enabled && o.m_activeInHierarchy && !c.m_enableCalled && !c.m_destroyQueued)
        enableComponent(c);
}

void Engine::propagateActivation(GameObject& o) {
    // Every change of the hierarchy's shape comes through here (made,
    // re-parented, switched on or off), suspended or not.
    ++m_hierarchyEpoch;
    if (m_activationSuspended > 0) return;
    Transform* parent = o.m_transform.m_parent;
    // An object is active when it is switched on, not queued for destruction and below an active
    // parent; a root needs only the first two. If the result equals the stored state, the subtree
    // is left alone and no hook runs.
    const bool should = o.m_activeSelf && !o.m_destroyQueued &&
                        (!parent || parent->gameObject().m_activeInHierarchy);
    if (should == o.m_activeInHierarchy) return;
    o.m_transform.markChanged();
    if (should)
        activateTree(o);
    else
        deactivateTree(o);
}

void Engine::activateTree(GameObject& o) {
    // Set before the hooks so that they see an active object. Each component gets awake and then
    // onEnable before the next one is touched, and the children follow after the parent's
    // components.
    o.m_activeInHierarchy = true;
    // Indexes, not iterators: hooks may add components or children.
    for (size_t i = 0; i < o.m_components.size(); ++i) {
        if (!o.m_activeInHierarchy) return; // a hook switched the object off again
        Component& c = *o.m_components[i];
        if (c.m_destroyQueued) continue;
        if (!c.m_awoken) {
            // Set before the call, so awake is not repeated if it throws or if the object is
            // switched off and on again.
            c.m_awoken = true;
            guarded(c, "awake", [&] { c.awake(); });
        }
        if (c.m_enabled && !c.m_enableCalled && o.m_activeInHierarchy) enableComponent(c);
    }
    for (size_t i = 0; i < o.m_transform.m_children.size(); ++i) {
        if (!o.m_activeInHierarchy) return;
        GameObject& child = o.m_transform.m_children[i]->gameObject();
        // A child that is itself switched off stays off, and one that a hook has already activated
        // is not entered twice.
        if (child.m_activeSelf && !child.m_activeInHierarchy && !child.m_destroyQueued)
            activateTree(child);
    }
}

void Engine::deactivateTree(GameObject& o) {
    // Cleared first, so isActiveAndEnabled is already false inside onDisable.
    o.m_activeInHierarchy = false;
    m_routineSweep = true;
    // routineAlive compares this count with the one stored at the routine's start. Routines begun
    // before the switch-off therefore end even if the object is active again by the next sweep.
    ++o.m_activationEpoch;
    for (size_t i = 0; i < o.m_components.size(); ++i) {
        Component& c = *o.m_components[i];
        if (c.m_enableCalled) disableComponent(c);
    }
    for (size_t i = 0; i < o.m_transform.m_children.size(); ++i) {
        GameObject& child = o.m_transform.m_children[i]->gameObject();
        if (child.m_activeInHierarchy) deactivateTree(child);
    }
}

void Engine::enableComponent(Component& c) {
    // Set before onEnable, so that a setEnabled(false) made inside that hook finds it and runs
    // onDisable right away.
    c.m_enableCalled = true;
    registerHooks(c);
    // Queued only if start has not run and is not already waiting. If the component is disabled
    // before its turn, runStarts drops it, and the next enable queues it again.
    if (!c.m_started && !c.m_startQueued) {
        c.m_startQueued = true;
        m_startQueue.push_back(&c);
    }
    guarded(c, "onEnable", [&] { c.onEnable(); });
}

void Engine::disableComponent(Component& c) {
    c.m_enableCalled = false;
    unregisterHooks(c);
    guarded(c, "onDisable", [&] { c.onDisable(); });
}

void Engine::registerHooks(Component& c) {
    for (int l = 0; l < 3; ++l) {
        // A slot of zero or more means already listed, so a second registration adds nothing.
        if (!(c.m_hooks & kListBits[l]) || c.m_listSlot[l] >= 0) continue;
        c.m_listSlot[l] = static_cast<int32_t>(m_lists[l].size());
        m_lists[l].push_back(&c);
    }
}

void Engine::unregisterHooks(Component& c) {
    for (int l = 0; l < 3; ++l) {
        if (c.m_listSlot[l] < 0) continue;
        // The entry is nulled rather than erased, so a runHookList in progress keeps its indexes;
        // compactLists closes the gap later.
        m_lists[l][static_cast<size_t>(c.m_listSlot[l])] = nullptr;
        c.m_listSlot[l] = -1;
        m_listsDirty = true;
    }
}

// Slides the remaining entries down in order and rewrites their slots: [A, null, B] becomes [A,
// B], and B's slot goes from 2 to 1. runHookList calls this before its walk, since moving entries
// midway would make it skip some.
void Engine::compactLists() {
    if (!m_listsDirty) return;
    for (int l = 0; l < 3; ++l) {
        auto& list = m_lists[l];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->m_listSlot[l] = static_cast<int32_t>(w);
            list[w++] = list[r];
        }
        list.resize(w);
    }
    m_listsDirty = false;
}

void Engine::runStarts() {
    // Starts may enable more components; those start in this same phase.
    for (int round = 0; round < 64 && !m_startQueue.empty(); ++round) {
        std::vector<Ref<Component>> queue;
        queue.swap(m_startQueue);
        for (auto& ref : queue) {
            Component* c = ref.get();
            // An earlier start in this round may have destroyed the component.
            if (!c) continue;
            c->m_startQueued = false;
            if (c->m_started || !c->isActiveAndEnabled() || c->m_destroyQueued) continue;
            c->m_started = true;
            guarded(*c, "start", [&] { c->start(); });
        }
    }
}

void Engine::runHookList(int list, const char* name, void (Component::*hook)()) {
    compactLists();
    auto& l = m_lists[list];
    const size_t n = l.size(); // components added during the phase run next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = l[i];
        // The list is indexed afresh on each turn because a hook may grow it, and a slot is null
        // once its component has been disabled. A component enabled after runStarts is listed but
        // not started, so it is passed over until a later frame.
        if (!c || !c->m_started) continue;
        // Handles errors as guarded does, but without building a std::function for each component
        // in each frame.
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            Log::error(std::string(e.what()) + " in " + std::string(c->typeName()) + "." + name +
                       " on " + c->gameObject().path());
        } catch (...) {
            Log::error("unknown error in " + std::string(c->typeName()) + "." + name + " on " +
                       c->gameObject().path());
        }
    }
}

// ---- destruction ----------------------------------------------------------

void Engine::destroyNow(GameObject& o) {
    // Mark the whole subtree first so searches made by hooks skip it.
    forEachInTree(o, [](GameObject& g) { g.m_destroyQueued = true; });
    m_routineSweep = true;
    // The order matters: onDisable runs over the whole tree, then onDestroy, and only then is
    // anything freed, so a hook can still reach the other objects of the tree. Components that
    // never woke get no onDestroy.
    if (o.m_activeInHierarchy) deactivateTree(o);
    forEachInTree(o, [this](GameObject& g) {
        for (auto& c : g.m_components) {
            c->m_destroyQueued = true;
            if (c->m_awoken) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            unregisterHooks(*c);
        }
    });
    o.m_transform.detachFromParent();
    // Collected before the first is freed, because the walk reads transforms that are part of the
    // objects themselves.
    std::vector<GameObject*> doomed;
    forEachInTree(o, [&](GameObject& g) { doomed.push_back(&g); });
    for (GameObject* g : doomed) {
        const size_t idx = g->m_storageIndex;
        if (idx >= m_objects.size() || m_objects[idx].get() != g) continue;
        std::unique_ptr<GameObject> dead = std::move(m_objects[idx]);
        // The last object fills the gap: with four objects and idx 1, the one at index 3 moves to
        // 1 and its stored index is corrected. m_objects therefore does not keep the order of
        // creation.
        if (idx + 1 != m_objects.size()) {
            m_objects[idx] = std::move(m_objects.back());
            m_objects[idx]->m_storageIndex = idx;
        }
        m_objects.pop_back();
        // The links are cut before the object is freed, so its destructor cannot follow them to a
        // parent that has already gone.
        dead->m_transform.m_children.clear();
        dead->m_transform.m_parent = nullptr;
        dead.reset();
    }
}

void Engine::destroyComponentNow(Component& c) {
    GameObject& o = *c.m_owner;
    // Same order as in destroyNow: onDisable, onDestroy, then out of the hook lists, and last out
    // of the owner's list.
    if (c.m_enableCalled) disableComponent(c);
    if (c.m_awoken) guarded(c, "onDestroy", [&] { c.onDestroy(); });
    unregisterHooks(c);
    auto& list = o.m_components;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c) {
            // This ends the component's life, so c must not be used from here on.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

void Engine::runDestruction() {
    if (!m_componentDestroys.empty()) {
        std::vector<Ref<Component>> comps;
        // Swapped out because the hooks may queue more. A component they queue waits for the next
        // frame, while an object they destroy without delay is still picked up below.
        comps.swap(m_componentDestroys);
        for (auto& ref : comps)
            if (Component* c = ref.get()) destroyComponentNow(*c);
    }
    // Delayed destructions are looked at only once the earliest can be due.
    if (m_destroys.empty() || m_nextDestroyDue > m_time + Time::kEpsilon) return;
    std::vector<PendingDestroy> due;
    m_nextDestroyDue = kNever;
    // Splits off the due entries before anything is destroyed, since onDestroy may add to
    // m_destroys. The earliest remaining time is rebuilt on the way, and destroy lowers it again
    // for later additions.
    for (size_t i = 0; i < m_destroys.size();) {
        if (m_destroys[i].due <= m_time + Time::kEpsilon) {
            due.push_back(m_destroys[i]);
            m_destroys.erase(m_destroys.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            m_nextDestroyDue = std::min(m_nextDestroyDue, m_destroys[i].due);
            ++i;
        }
    }
    // An entry may be empty by now, for example when the object's parent was destroyed earlier in
    // this loop.
    for (auto& d : due)
        if (GameObject* o = d.object.get()) destroyNow(*o);
}

// ---- routines -------------------------------------------------------------

namespace detail {
// A waiting routine reaches the engine through the current one, so its own engine must be current
// whenever it runs.
void scheduleWait(co::coroutine_handle<> h, WaitRequest&& request) {
    Engine::current().scheduleWait(h, std::move(request));
}
} // namespace detail

size_t Engine::routineCount() const {
    return m_routines.size();
}

void Engine::startRoutine(Component& owner, Routine routine) {
    // From here on the engine owns the coroutine and has to destroy it on each path where it is
    // not kept.
    Routine::Handle h = routine.release();
    if (!h) return;
    GameObject& o = owner.gameObject();
    if (!o.m_activeInHierarchy || o.m_destroyQueued) {
        Log::error("Coroutine couldn't be started because the game object '" + o.name() +
                   "' is inactive!");
        h.destroy();
        return;
    }
    const uint64_t key = m_nextRoutine++;
    // Keys only grow and are appended, so m_routines stays sorted and resume can search it by
    // halves. The entry must exist before the first run, which looks it up by key.
    m_routines.push_back({key, RoutineSlot{h, &o, &owner, o.m_activationEpoch}});
    resume(key);
}

void Engine::scheduleWait(co::coroutine_handle<>, WaitRequest&& request) {
    Waiting w;
    // The handle is not needed: resume has put the key of the running routine here, and the wait
    // belongs to that one.
    w.routine = m_runningRoutine;
    w.request = std::move(request);
    // A wait never completes inside the phase that scheduled it.
    switch (w.request.kind) {
    case WaitKind::NextFrame:
    case WaitKind::Until:
        // Phase 7 ends these waits. One begun in update (phase 6) of frame 10 is ready in frame
        // 10; one begun in lateUpdate (phase 9), or outside a frame, is ready in the next.
        w.readyFrame = m_phase > 0 && m_phase < 7 ? m_frame : m_frame + 1;
        break;
    case WaitKind::Seconds:
        w.readyFrame = m_phase > 0 && m_phase < 7 ? m_frame : m_frame + 1;
        // Counted on m_time, which advances by the scaled step, so a time scale of zero holds the
        // wait.
        w.due = m_time + w.request.seconds;
        break;
    case WaitKind::EndOfFrame:
        w.readyFrame = m_phase > 0 && m_phase < 11 ? m_frame : m_frame + 1;
    }
    w.seq = m_waitSeq++;
    // Timed waits are kept apart so that a frame in which none is due costs one comparison with
    // m_nextTimedDue.
    if (w.request.kind == WaitKind::Seconds) {
        m_nextTimedDue = std::min(m_nextTimedDue, w.due);
        m_timed.push_back(std::move(w));
    } else {
        m_waiting.push_back(std::move(w));
    }
}

bool Engine::routineAlive(const RoutineSlot& r) const {
    GameObject* o = r.object.get();
    return o && o->m_activeInHierarchy && !o->m_destroyQueued && o->m_activationEpoch == r.epoch;
}

void Engine::resume(uint64_t key) {
    auto it = std::lower_bound(m_routines.begin(), m_routines.end(), key,
                               [](const auto& p, uint64_t k) { return p.first < k; });
    // The routine may have been removed while its wait was already in the scratch list.
    if (it == m_routines.end() || it->first != key) return;
    // Copied because the routine may start others, and appending them can move the entries of
    // m_routines. For the same reason the entry is looked up again after the run.
    RoutineSlot slot = it->second;
    if (!routineAlive(slot)) {
        slot.handle.destroy();
        m_routines.erase(it);
        return;
    }
    // Resumes nest when a routine starts another. The outer key must be back in place afterwards,
    // or the outer routine's next wait would be filed under the inner one.
    const uint64_t previous = m_runningRoutine;
    m_runningRoutine = key;
    slot.handle.resume();
    m_runningRoutine = previous;
    // Not finished: the routine has suspended, so its entry stays for the next resume.
    if (!slot.handle.done()) return;
    auto typed = Routine::Handle::from_address(slot.handle.address());
    if (auto error = typed.promise().error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Component* c = slot.component.get();
            Log::error(std::string(e.what()) + " in a routine of " +
                       (c ? std::string(c->typeName()) + " on " + c->gameObject().path()
                          : std::string("a destroyed component")));
        } catch (...) {
            Log::error("unknown error in a routine");
        }
    }
    slot.handle.destroy();
    it = std::lower_bound(m_routines.begin(), m_routines.end(), key,
                          [](const auto& p, uint64_t k) { return p.first < k; });
    if (it != m_routines.end() && it->first == key) m_routines.erase(it);
}

// Moves the waits for seconds that are due into the scratch list, merged with
// the others by the order the waits began in.
void Engine::collectTimed() {
    m_timedScratch.clear();
    m_nextTimedDue = kNever;
    size_t keep = 0;
    for (size_t i = 0; i < m_timed.size(); ++i) {
        Waiting& w = m_timed[i];
        // Both tests are needed: a wait of zero seconds begun in phase 7 has its time at once but
        // must still sit out the frame.
        if (w.readyFrame <= m_frame && m_time + Time::kEpsilon >= w.due) {
            m_timedScratch.push_back(std::move(w));
            continue;
        }
        m_nextTimedDue = std::min(m_nextTimedDue, w.due);
        if (keep != i) m_timed[keep] = std::move(w);
        ++keep;
    }
    m_timed.resize(keep);
    if (m_timedScratch.empty()) return;
    m_mergeScratch.clear();
    // Merging needs both lists sorted by seq, which holds because waits are appended with growing
    // numbers. Waits 3 and 8 merged with a timed 5 resume as 3, 5, 8.
    std::merge(std::make_move_iterator(m_waitingScratch.begin()),
               std::make_move_iterator(m_waitingScratch.end()),
               std::make_move_iterator(m_timedScratch.begin()),
               std::make_move_iterator(m_timedScratch.end()), std::back_inserter(m_mergeScratch),
               [](const Waiting& a, const Waiting& b) { return a.seq < b.seq; });
    m_waitingScratch.swap(m_mergeScratch);
    m_timedScratch.clear();
    m_mergeScratch.clear();
}

void Engine::resumeRoutines(WaitKind phaseKind) {
    const bool endOfFrame = phaseKind == WaitKind::EndOfFrame;
    m_waitingScratch.clear();
    size_t keep = 0;
    // Ready waits are moved out before any routine runs, because a resumed routine adds its next
    // wait to m_waiting. The others slide down in their order.
    for (size_t i = 0; i < m_waiting.size(); ++i) {
        Waiting& w = m_waiting[i];
        bool ready = false;
        if (w.readyFrame <= m_frame) {
            if (endOfFrame)
                ready = w.request.kind == WaitKind::EndOfFrame;
            else if (w.request.kind == WaitKind::NextFrame)
                ready = true;
            else if (w.request.kind == WaitKind::Seconds)
                ready = m_time + Time::kEpsilon >= w.due;
            else if (w.request.kind == WaitKind::Until)
                ready = true; // tested below
        }
        if (ready)
            m_waitingScratch.push_back(std::move(w));
        else if (keep != i)
            m_waiting[keep++] = std::move(w);
        else
            ++keep;
    }
    m_waiting.resize(keep);
    if (!endOfFrame && m_nextTimedDue <= m_time + Time::kEpsilon) collectTimed();
    for (size_t i = 0; i < m_waitingScratch.size(); ++i) {
        Waiting& w = m_waitingScratch[i];
        if (w.request.kind == WaitKind::Until) {
            bool met = false;
            try {
                // An empty condition counts as met. One that throws is logged and counts as unmet,
                // so it is tested again next frame.
                met = !w.request.condition || w.request.condition();
            } catch (const std::exception& e) {
                Log::error(std::string(e.what()) + " in a routine's wait condition");
            } catch (...) {
                Log::error("unknown error in a routine's wait condition");
            }
            if (!met) {
                // A new number keeps m_waiting sorted by seq, which the merge in collectTimed
                // relies on.
                w.seq = m_waitSeq++;
                m_waiting.push_back(std::move(w));
                continue;
            }
        }
        resume(w.routine);
    }
    m_waitingScratch.clear();
    // Drop routines whose object went away while they wait (only objects
    // switched off or destroyed since the last sweep can have taken any).
    if (!m_routineSweep) return;
    m_routineSweep = false;
    for (size_t i = 0; i < m_routines.size();) {
        if (!routineAlive(m_routines[i].second)) {
            const uint64_t key = m_routines[i].first;
            m_routines[i].second.handle.destroy();
            m_routines.erase(m_routines.begin() + static_cast<std::ptrdiff_t>(i));
            // resume would ignore waits with an unknown key, but they would stay queued until they
            // came due.
            std::erase_if(m_waiting, [key](const Waiting& w) { return w.routine == key; });
            std::erase_if(m_timed, [key](const Waiting& w) { return w.routine == key; });
        } else {
            ++i;
        }
    }
}

// ---- delayed calls --------------------------------------------------------

void Engine::invoke(Component& c, std::string_view method, double delay, double rate) {
    // Each method name is stored once and shared by pointer, so repeated calls add no strings.
    // This needs m_invokedNames to keep its elements in place as it grows.
    const std::string* name = nullptr;
    for (const std::string& known : m_invokedNames)
        if (known == method) {
            name = &known;
            break;
        }
    if (!name) name = &m_invokedNames.emplace_back(method);
    // A negative delay counts as zero, and seq settles the order of calls due at the same time.
    m_delayed.push_back({&c, name, m_time + std::max(0.0, delay), rate, m_delayedSeq++});
    m_nextDelayedDue = std::min(m_nextDelayedDue, m_delayed.back().due);
}

void Engine::cancelInvoke(const Component& c, std::string_view method) {
    // Entries are only flagged, since a delayed call may cancel others while runDelayedCalls holds
    // indexes into the list; purgeDelayedCalls removes them.
    for (auto& d : m_delayed)
        if (d.target == &c && (method.empty() || *d.method == method)) d.cancelled = true;
}

bool Engine::isInvoking(const Component& c, std::string_view method) const {
    for (auto& d : m_delayed)
        if (!d.cancelled && d.target == &c && (method.empty() || *d.method == method)) return true;
    return false;
}

void Engine::runDelayedCalls() {
    // Looked at only once the earliest call can be due.
    if (m_delayed.empty() || m_nextDelayedDue > m_time + Time::kEpsilon) return;
    // Due calls run in the order they fall due; calls added meanwhile wait a
    // frame. Scratch storage is kept, so a steady frame allocates nothing.
    m_dueScratch.clear();
    // Indexes stay valid when a call adds to m_delayed and its storage moves; pointers would not.
    for (size_t i = 0; i < m_delayed.size(); ++i)
        if (!m_delayed[i].cancelled && m_delayed[i].due <= m_time + Time::kEpsilon)
            m_dueScratch.push_back(i);
    std::sort(m_dueScratch.begin(), m_dueScratch.end(), [&](size_t a, size_t b) {
        const auto &x = m_delayed[a], &y = m_delayed[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    m_inDelayedCalls = true;
    for (size_t i : m_dueScratch) {
        DelayedCall& d = m_delayed[i];
        if (d.cancelled) continue; // cancelled by an earlier call this frame
        Component* c = d.target.get();
        // Updated before the call, so the method can cancel its own repetition and a single call
        // no longer counts as pending. The next time follows from the last due time, so lateness
        // does not add up: due at 1.0 with rate 0.5 and run at 1.2, it is next due at 1.5.
        if (d.rate > 0)
            d.due += d.rate;
        else
            d.cancelled = true;
        if (!c) continue;
        const MethodInfo* m = c->type() ? c->type()->findMethod(*d.method, ArgKind::None) : nullptr;
        if (!m) {
            Log::error("Trying to Invoke method: " + std::string(c->typeName()) + "." + *d.method +
                       " couldn't be called.");
            continue;
        }
        // The call may add delayed calls (and so move m_delayed): use nothing of d after it.
        guarded(*c, "invoke", [&] { m->call(c, Arg{}); });
    }
    m_inDelayedCalls = false;
    purgeDelayedCalls();
}

// Drops cancelled calls and those whose component is gone, then finds the earliest due time again.
// Entries move, so it must not run while runDelayedCalls is going through its indexes;
// m_inDelayedCalls tells callers when that is.
void Engine::purgeDelayedCalls() {
    m_delayed.erase(std::remove_if(m_delayed.begin(), m_delayed.end(),
                                   [](const DelayedCall& d) { return d.cancelled || !d.target; }),
                    m_delayed.end());
    m_nextDelayedDue = kNever;
    for (const DelayedCall& d : m_delayed)
        m_nextDelayedDue = std::min(m_nextDelayedDue, d.due);
}

} // namespace tether
