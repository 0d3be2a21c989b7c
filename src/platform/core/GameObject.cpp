/*
 * Implements the parts of a scene node that need the engine or the parent chain. Changes to
 * activation and new components are recorded here first, then passed to the engine, which acts on
 * the state it finds. The remaining queries climb parent links from the node's own transform and
 * store nothing, so their cost grows with depth.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace tether {

GameObject::GameObject(Engine& engine, std::string name)
    : m_engine(&engine), m_name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    m_engine->propagateActivation(*this);
}

Component& GameObject::addComponent(std::unique_ptr<Component> c, const TypeInfo& type) {
    Component& ref = *c;
    c->m_type = &type;
    // A hook mask of 0 makes attach() leave the component's own m_hooks as it is.
    attach(std::move(c), 0, typeid(void));
    return ref;
}

void GameObject::attach(std::unique_ptr<Component> c, uint32_t hooks,
                        const std::type_info& cppType) {
    // Owner and hooks must be in place before onAttached() is told of the component.
    c->m_owner = this;
    if (hooks) c->m_hooks = hooks;
    m_components.push_back(std::move(c));
    m_engine->onAttached(*m_components.back(), cppType);
}

GameObject* GameObject::find(std::string_view name) {
    return Engine::current().find(name);
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    return Engine::current().findWithTag(tag);
}

// Only the topmost ancestor's flag counts; m_kept on a nested object has no effect here.
bool GameObject::keptAcrossLoads() const {
    const Transform* t = &m_transform;
    while (t->parent())
        t = t->parent();
    return t->gameObject().m_kept;
}

bool GameObject::destroyQueuedInHierarchy() const {
    for (const Transform* t = &m_transform; t; t = t->parent())
        if (t->gameObject().m_destroyQueued) return true;
    return false;
}

namespace {
size_t depthOf(const Transform* t) {
    size_t d = 0;
    for (; t->parent(); t = t->parent())
        ++d;
    return d;
}
} // namespace

// Lifts the deeper side until depths match, then both until they share a parent. For /A/B/C
// against /A/D, C rises to B, and the sibling indexes of B and D decide. Two roots share a null
// parent, and an object never precedes itself.
bool GameObject::comesBefore(const GameObject& other) const {
    const Transform* a = &m_transform;
    const Transform* b = &other.m_transform;
    size_t da = depthOf(a), db = depthOf(b);
    for (; da > db; --da)
        a = a->parent();
    for (; db > da; --db)
        b = b->parent();
    // One holds the other: the one above comes first.
    if (a == b) return depthOf(&m_transform) < depthOf(&other.m_transform);
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    return a->siblingIndex() < b->siblingIndex();
}

std::string GameObject::path() const {
    std::string p;
    for (const Transform* t = &m_transform; t; t = t->parent())
        p.insert(0, "/" + t->gameObject().name());
    return p;
}

} // namespace tether
