#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace tether {

class Engine;

/// A named node of the scene: tag, layer, active flag, transform and
/// components. Created and owned by the Engine.
class GameObject : public Object {
  public:
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Activation runs awake and onEnable of the components at once; the
    /// components' start follows before their first frame.
    void setActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    /// Adds a component; on an active object its awake and onEnable run now.
    template <class T>
    T& addComponent() {
        auto c = std::make_unique<T>();
        T& ref = *c;
        attach(std::move(c), hookMaskOf<T>(), typeid(T));
        return ref;
    }
    /// Adds a component built by a registered factory (scene loading, tools).
    Component& addComponent(std::unique_ptr<Component> c, const TypeInfo& type);

    template <class T>
    T* getComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyQueued) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyQueued) out.push_back(t);
        return out;
    }
    /// First T on this object or a descendant, depth-first; inactive objects
    /// are searched only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Transform* child : m_transform.children())
            if (auto* t = child->gameObject().template getComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    /// Every T on this object and its descendants, in hierarchy order.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// Scene-wide searches; see Engine for the rules.
    static GameObject* find(std::string_view name);
    static GameObject* findWithTag(std::string_view tag);

    bool destroyQueued() const { return m_destroyQueued; }
    /// Whether this object or one above it is queued for destruction.
    bool destroyQueuedInHierarchy() const;
    bool keptAcrossLoads() const;
    /// Whether this object comes before `other` in hierarchy order (depth
    /// first from each root: an object before its children, siblings in order).
    bool comesBefore(const GameObject& other) const;
    Engine& engine() const { return *m_engine; }
    /// Slash-separated path from the scene root, e.g. "/World/Player".
    std::string path() const;

  private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    GameObject(Engine& engine, std::string name);

    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyQueued) out.push_back(t);
        for (Transform* child : m_transform.children())
            child->gameObject().template collect<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> c, uint32_t hooks, const std::type_info& cppType);

    Engine* m_engine;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyQueued = false;
    bool m_kept = false;
    size_t m_storageIndex = 0;
    uint32_t m_activationEpoch = 0; // bumped on each deactivation; routines compare it
    Transform m_transform{*this};
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T>
T* Component::getComponent() const {
    return m_owner->getComponent<T>();
}

} // namespace tether
