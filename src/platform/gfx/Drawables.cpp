#include "platform/gfx/Drawables.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Light.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/spline/SplineRenderer.h"
#include "platform/ui/Canvas.h"

namespace tether {

namespace {

// Hierarchy order, then the order of the components on one object.
bool inHierarchyOrder(const Component* a, const Component* b) {
    const GameObject& oa = a->gameObject();
    const GameObject& ob = b->gameObject();
    if (&oa != &ob) return oa.comesBefore(ob);
    for (const auto& c : oa.components()) {
        if (c.get() == a) return true;
        if (c.get() == b) return false;
    }
    return false;
}

} // namespace

Drawables::Drawables(Engine& engine) : m_engine(engine) {}

Drawables& Drawables::of(Engine& engine) {
    return engine.service<Drawables>();
}

Drawables* Drawables::find(const Engine& engine) {
    return engine.findService<Drawables>();
}

// Each component keeps its place in its list, so leaving is a swap with the
// last: no search, and the lists keep their storage.
template <class T>
void Drawables::join(std::vector<T*>& list, T& c) {
    if (c.m_drawSlot >= 0) return;
    c.m_drawSlot = static_cast<int32_t>(list.size());
    list.push_back(&c);
}

template <class T>
bool Drawables::leave(std::vector<T*>& list, T& c) {
    const int32_t slot = c.m_drawSlot;
    if (slot < 0 || static_cast<size_t>(slot) >= list.size() ||
        list[static_cast<size_t>(slot)] != &c)
        return false;
    T* last = list.back();
    list[static_cast<size_t>(slot)] = last;
    last->m_drawSlot = slot;
    list.pop_back();
    c.m_drawSlot = -1;
    return true;
}

template <class T>
void Drawables::sortInHierarchyOrder(std::vector<T*>& list) {
    if (list.size() < 2) return;
    std::sort(list.begin(), list.end(), inHierarchyOrder);
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->m_drawSlot = static_cast<int32_t>(i);
}

void Drawables::add(MeshRenderer& c) {
    join(m_lists.meshes, c);
}
void Drawables::remove(MeshRenderer& c) {
    leave(m_lists.meshes, c);
}
void Drawables::add(LineRenderer& c) {
    join(m_lists.lines, c);
    m_unordered = true;
}
void Drawables::remove(LineRenderer& c) {
    if (leave(m_lists.lines, c)) m_unordered = true;
}
void Drawables::add(SplineRenderer& c) {
    join(m_lists.splines, c);
    m_unordered = true;
}
void Drawables::remove(SplineRenderer& c) {
    if (leave(m_lists.splines, c)) m_unordered = true;
}
void Drawables::add(Light& c) {
    join(m_lists.lights, c);
    m_unordered = true;
}
void Drawables::remove(Light& c) {
    if (leave(m_lists.lights, c)) m_unordered = true;
}
void Drawables::add(Camera& c) {
    join(m_cameras, c);
    m_unordered = true;
}
void Drawables::remove(Camera& c) {
    if (leave(m_cameras, c)) m_unordered = true;
}
void Drawables::add(Canvas& c) {
    join(m_canvases, c);
    m_unordered = true;
}
void Drawables::remove(Canvas& c) {
    if (leave(m_canvases, c)) m_unordered = true;
}

template <class T>
bool Drawables::changedSince(const std::vector<T*>& list, uint64_t epoch) {
    for (const T* c : list)
        if (c->gameObject().transform().changeStamp() >= epoch) return true;
    return false;
}

// The lists of few entries only; the shapes, which may be thousands, are
// never sorted here.
void Drawables::order() {
    const uint64_t hierarchy = m_engine.hierarchyEpoch();
    if (!m_unordered) {
        if (hierarchy == m_orderedHierarchy) return;
        m_orderedHierarchy = hierarchy;
        // The hierarchy changed somewhere. Their order changed only if one of
        // them, or an object above one, was re-parented, which marks its
        // transform changed: objects made or switched on elsewhere cost no sort.
        const uint64_t since = m_orderedTransforms;
        if (!changedSince(m_lists.lines, since) && !changedSince(m_lists.splines, since) &&
            !changedSince(m_lists.lights, since) && !changedSince(m_cameras, since) &&
            !changedSince(m_canvases, since))
            return;
    }
    sortInHierarchyOrder(m_lists.lines);
    sortInHierarchyOrder(m_lists.splines);
    sortInHierarchyOrder(m_lists.lights);
    sortInHierarchyOrder(m_cameras);
    sortInHierarchyOrder(m_canvases);
    m_unordered = false;
    m_orderedHierarchy = hierarchy;
    // A change later in this same epoch has this stamp too: hence >= above.
    m_orderedTransforms = m_engine.transformEpoch();
}

const DrawLists& Drawables::lists() {
    order();
    return m_lists;
}

const std::vector<Camera*>& Drawables::cameras() {
    order();
    return m_cameras;
}

const std::vector<Canvas*>& Drawables::canvases() {
    order();
    return m_canvases;
}

} // namespace tether
