/*
 * Passes a component's requests on to the engine of its game object, which keeps the routines and
 * delayed calls. Apart from setEnabled, isActiveAndEnabled and typeName, the methods that need the
 * owner use m_owner unchecked, so the component must already be attached.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

Transform& Component::transform() const {
    return m_owner->transform();
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Before awake has run only the flag is stored; onAttached or activateTree reads it later and
    // enables the component then.
    if (!m_owner || !m_owner->activeInHierarchy() || !m_awoken || m_destroyQueued) return;
    Engine& e = *m_owner->m_engine;
    if (enabled && !m_enableCalled)
        e.enableComponent(*this);
    else if (!enabled && m_enableCalled)
        e.disableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_owner && m_owner->activeInHierarchy();
}

std::string_view Component::typeName() const {
    return m_type ? std::string_view(m_type->name) : std::string_view("Component");
}

void Component::startRoutine(Routine routine) {
    m_owner->m_engine->startRoutine(*this, std::move(routine));
}

void Component::invoke(std::string_view method, float delay) {
    m_owner->m_engine->invoke(*this, method, delay, 0);
}

void Component::invokeRepeating(std::string_view method, float delay, float rate) {
    m_owner->m_engine->invoke(*this, method, delay, rate);
}

void Component::cancelInvoke(std::string_view method) {
    // The engine takes an empty name as every method, so it is stopped here.
    if (!method.empty()) m_owner->m_engine->cancelInvoke(*this, method);
}

void Component::cancelInvoke() {
    m_owner->m_engine->cancelInvoke(*this, "");
}

bool Component::isInvoking(std::string_view method) const {
    return !method.empty() && m_owner->m_engine->isInvoking(*this, method);
}

bool Component::isInvoking() const {
    return m_owner->m_engine->isInvoking(*this, "");
}

} // namespace tether
