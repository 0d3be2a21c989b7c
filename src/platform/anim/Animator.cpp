/*
 * Runs an animator's states as a small machine with two slots, the current run and a pending one.
 * Play() and start() only fill the pending slot; the next advance() performs the switch, so exit
 * and enter calls happen inside an animation step. Behaviours are copied from the shared
 * controller asset once per state and animator, then reused.
 */
#include "platform/anim/Animator.h"

#include <nlohmann/json.hpp>

#include "platform/anim/AnimService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/reflect/ValueCodec.h"

namespace tether {

void AnimatorStateData::reflect(TypeBuilder<AnimatorStateData>& t) {
    t.field("name", &AnimatorStateData::name)
        .field("length", &AnimatorStateData::length)
        .field("loop", &AnimatorStateData::loop)
        .field("behaviours", &AnimatorStateData::behaviours);
}

// With duplicate names the first state wins. The result points into `states`, so it is good only
// while that vector is not resized.
const AnimatorStateData* AnimatorController::find(std::string_view name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void AnimatorController::reflect(TypeBuilder<AnimatorController>& t) {
    t.field("states", &AnimatorController::states)
        .field("defaultState", &AnimatorController::defaultState);
}

namespace {
// A fresh instance of the behaviour's registered type with the designer's
// field values copied over.
std::unique_ptr<StateMachineBehaviour> copyOf(const StateMachineBehaviour& source) {
    const TypeRegistry& registry = TypeRegistry::global();
    const TypeInfo* type = registry.typeOf(source);
    if (!type || !type->create) return nullptr;
    std::unique_ptr<Object> made = type->create();
    auto* copy = dynamic_cast<StateMachineBehaviour*>(made.get());
    if (!copy) return nullptr;
    // Ownership moves only after the cast succeeded: on a failed cast `made` still frees the
    // object, and here the release keeps it from being freed twice.
    made.release();
    std::unique_ptr<StateMachineBehaviour> owned(copy);
    owned->setAssetName(source.assetName());
    LiveResolver resolver;
    ValueErrors errors;
    auto* from = const_cast<StateMachineBehaviour*>(&source);
    // Each value goes through its written form and is read back into the copy, field by field;
    // properties are passed over.
    for (const FieldInfo* f : type->allFields()) {
        if (f->isProperty()) continue;
        readValue(f->type, f->address(instancePointer(owned.get())),
                  writeValue(f->type, f->address(instancePointer(from))), resolver, f->name,
                  errors);
    }
    return owned;
}
} // namespace

// Runs are found by the address of the state's data, so that data must stay in place while the
// animator lives. Entering a state again reuses its behaviours with whatever they hold. Null
// entries and behaviours that could not be copied are left out.
Animator::StateRun* Animator::runFor(const AnimatorStateData& data) {
    for (auto& r : m_runs)
        if (r->data == &data) return r.get();
    auto run = std::make_unique<StateRun>();
    run->data = &data;
    for (StateMachineBehaviour* b : data.behaviours)
        if (b)
            if (auto copy = copyOf(*b)) run->behaviours.push_back(std::move(copy));
    m_runs.push_back(std::move(run));
    return m_runs.back().get();
}

void Animator::Play(std::string stateName) {
    const AnimatorStateData* data = controller ? controller->find(stateName) : nullptr;
    if (!data) {
        Log::error("Animator on " + gameObject().path() + " has no state \"" + stateName + "\"");
        return;
    }
    // A second call before the next step replaces the first, whose state is then never entered.
    // Naming the current state restarts it.
    m_pending = runFor(*data);
}

std::string Animator::currentState() const {
    return m_current ? m_current->data->name : std::string();
}

float Animator::normalisedTime() const {
    if (!m_current) return 0;
    const float length = m_current->data->length;
    // With length 2 and 0.5 s played this is 0.25; a zero length counts as finished.
    return length > 0 ? static_cast<float>(m_time / length) : 1.f;
}

void Animator::exitCurrent() {
    if (!m_current) return;
    StateRun* leaving = m_current;
    // Cleared before the callbacks, so during onStateExit currentState() is empty and
    // normalisedTime() is 0.
    m_current = nullptr;
    for (auto& b : leaving->behaviours)
        b->onStateExit(*this);
}

void Animator::advance(double dt) {
    if (m_pending) {
        exitCurrent();
        // Taken after the exit callbacks, so a Play() made in onStateExit replaces the state about
        // to be entered; one made in onStateEnter waits for the next step.
        m_current = std::exchange(m_pending, nullptr);
        m_time = 0;
        for (auto& b : m_current->behaviours)
            b->onStateEnter(*this);
        // The entering step adds no time: the first update sees one `dt`, not two.
        return;
    }
    if (!m_current) return;
    m_time += dt;
    const float t = normalisedTime();
    for (auto& b : m_current->behaviours)
        b->onStateUpdate(*this, t);
}

void Animator::start() {
    // A Play() made before start() wins over the default state.
    if (m_current || m_pending || !controller || controller->states.empty()) return;
    const AnimatorStateData* entry = controller->find(controller->defaultState);
    m_pending = runFor(entry ? *entry : controller->states.front());
}

void Animator::onEnable() {
    Engine::current().service<AnimService>().add(*this);
}

void Animator::onDisable() {
    if (auto* service = Engine::current().findService<AnimService>()) service->remove(*this);
}

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .method("Play", &Animator::Play)
        .computed<std::string>("currentState", [](Animator& a) { return a.currentState(); })
        .computed<float>("normalisedTime", [](Animator& a) { return a.normalisedTime(); });
}

} // namespace tether
