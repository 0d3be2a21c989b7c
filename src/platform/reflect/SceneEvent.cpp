#include "platform/reflect/SceneEvent.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void SceneEvent::addListener(std::function<void()> callback) {
    m_present = true;
    auto next =
        m_listeners ? std::make_shared<Listeners>(*m_listeners) : std::make_shared<Listeners>();
    next->push_back(std::move(callback));
    m_listeners = std::move(next);
}

void SceneEvent::removeAllListeners() {
    m_listeners.reset();
}

namespace {

// Events firing events, counted so that one wired to call itself (directly or
// round a loop of objects) stops with an error instead of exhausting the stack.
// Once the limit is hit nothing more fires until the outermost firing returns,
// so a loop that fires twice per turn cannot run on exponentially either.
constexpr int kMaxNesting = 64;
int g_nesting = 0;
bool g_stopped = false;

struct Nested {
    Nested() { ++g_nesting; }
    ~Nested() {
        if (--g_nesting == 0) g_stopped = false;
    }
};

} // namespace

void SceneEvent::invoke() const {
    if (g_stopped) return;
    if (g_nesting >= kMaxNesting) {
        g_stopped = true;
        Log::error("Scene events nested " + std::to_string(kMaxNesting) +
                   " deep (does an event call itself?); the rest of this firing is dropped");
        return;
    }
    const Nested nested;
    for (size_t i = 0, n = m_calls.size(); i < n && i < m_calls.size(); ++i)
        invokePersistentCall(m_calls[i]);
    // Holding the snapshot keeps it alive even if a callback replaces the list.
    std::shared_ptr<const Listeners> snapshot = m_listeners;
    if (!snapshot) return;
    for (const auto& callback : *snapshot)
        callback();
}

bool invokePersistentCall(const PersistentCall& call) {
    GameObject* target = call.target.get();
    if (!target || !call.method) return false;
    if (!call.type || call.type->kind == TypeKind::Object) {
        call.method->call(target, call.arg);
        return true;
    }
    for (auto& c : target->components()) {
        if (call.type->isInstance && call.type->isInstance(c.get())) {
            call.method->call(c.get(), call.arg);
            return true;
        }
    }
    Log::warning("Scene event target " + target->path() + " has no " + call.type->name);
    return false;
}

} // namespace tether
