/*
 * Routes touches, the mouse and queued requests to UI widgets. input() first turns device state
 * into down, drag and up events, then works through what click() and pointer() have queued;
 * pointer requests share deliver() with the devices, while clicks press the button directly. A
 * down casts a ray through the enabled canvases and records the handler it finds under the
 * pointer's id; later drags and ups go to that handler, wherever the pointer is by then.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace tether {

namespace {

// Separate ids give the runner's pointer and the mouse their own entries in m_presses, so one can
// be held while the other presses.
constexpr int kScenarioPointer = -100; // the runner's pointer steps
constexpr int kMousePointer = -1;      // mouse button 0 when nothing touches

// A pointer handler catches rays even without a graphic; a graphic does so only with raycastTarget
// set.
bool catchesRays(const GameObject& o) {
    for (auto& c : o.components()) {
        if (!c->enabled() || o.destroyQueued()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
        if (dynamic_cast<const PointerHandler*>(c.get())) return true;
    }
    return false;
}

/// The first enabled pointer handler on `o` or above it.
Component* handlerAt(GameObject* o) {
    // A null object, which is what raycast() returns on a miss, skips the loop and gives null.
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (c->enabled() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
    return nullptr;
}

bool liveHandler(Component* c) {
    return c && c->isActiveAndEnabled() && !c->gameObject().destroyQueued();
}

std::string where(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

EventSystem& events() {
    return Engine::current().service<EventSystem>();
}

} // namespace

EventSystem::EventSystem(Engine&) {
    InputFeed::install();
}

bool EventSystem::click(GameObject& target, std::string& why) {
    if (!target.getComponent<Button>()) {
        why = "no Button on " + target.path();
        return false;
    }
    // Only queued: true means the request was accepted, not that the button fired. input() ignores
    // the result of press(), so a refusal then goes unreported.
    events().m_requests.push_back({true, &target});
    return true;
}

bool EventSystem::pointer(GameObject& target, PointerEventKind kind, Vec2 screenPosition,
                          std::string& why) {
    // A handler on an ancestor is enough, since deliver() compares the handlers found, not the
    // objects.
    if (!handlerAt(&target)) {
        why = "nothing on " + target.path() + " takes pointer events";
        return false;
    }
    events().m_requests.push_back({false, &target, kind, screenPosition});
    return true;
}

void EventSystem::addCanvas(Canvas& canvas) {
    auto& list = events().m_canvases;
    if (std::find(list.begin(), list.end(), &canvas) == list.end()) list.push_back(&canvas);
}

void EventSystem::removeCanvas(Canvas& canvas) {
    // Looks the system up instead of going through events(), so without an engine or an event
    // system there is simply nothing to remove.
    Engine* engine = Engine::currentOrNull();
    auto* system = engine ? engine->findService<EventSystem>() : nullptr;
    if (system) std::erase(system->m_canvases, &canvas);
}

namespace {

// The last widget under `o` (hierarchy order) that a ray at `at` hits.
void lastHitBelow(GameObject& o, Vec2 at, GameObject*& hit) {
    if (!o.activeInHierarchy() || o.destroyQueued()) return;
    // A miss here does not end the descent: a child may lie outside its parent's rect, or ignore
    // the parent's groups, and still be hit.
    if (catchesRays(o) && CanvasGroup::allowsRaycasts(o) &&
        RectTransform::screenRectOf(o).contains(at))
        hit = &o;
    // Children come after their parent and overwrite its hit, so where siblings overlap the later
    // one wins.
    for (Transform* child : o.transform().children())
        lastHitBelow(child->gameObject(), at, hit);
}

} // namespace

// Only the widgets under enabled top canvases can be hit, so the ray walks
// those and nothing else of the scene.
GameObject* EventSystem::handlerObjectAt(Vec2 screenPosition) {
    Component* c = handlerAt(raycast(screenPosition));
    return c ? &c->gameObject() : nullptr;
}

GameObject* EventSystem::raycast(Vec2 screenPosition) {
    Engine* engine = Engine::currentOrNull();
    auto* system = engine ? engine->findService<EventSystem>() : nullptr;
    if (!system) return nullptr;
    GameObject* best = nullptr;
    const Canvas* bestCanvas = nullptr;
    for (Canvas* canvas : system->m_canvases) {
        GameObject& top = canvas->gameObject();
        // Nested canvases are skipped because the walk from their top canvas already covers their
        // widgets; a nested canvas's sortingOrder therefore plays no part here.
        if (!canvas->isActiveAndEnabled() || Canvas::rootOf(top) != canvas) continue;
        GameObject* hit = nullptr;
        lastHitBelow(top, screenPosition, hit);
        // A canvas with nothing under the point does not compete, so the ray can reach one below
        // it.
        if (!hit) continue;
        // A higher sorting order is on top; at the same order, the later canvas.
        const bool onTop = !best || canvas->sortingOrder > bestCanvas->sortingOrder ||
                           (canvas->sortingOrder == bestCanvas->sortingOrder &&
                            bestCanvas->gameObject().comesBefore(top));
        if (onTop) {
            best = hit;
            bestCanvas = canvas;
        }
    }
    return best;
}

EventSystem::Press* EventSystem::pressOf(int pointer) {
    for (Press& p : m_presses)
        if (p.pointer == pointer) return &p;
    return nullptr;
}

void EventSystem::deliver(int pointer, PointerEventKind kind, Vec2 position, GameObject* expected) {
    Press* press = pressOf(pointer);
    Component* handler = press ? press->handler.get() : nullptr;
    // Drags and ups belong to the press: one that reached nothing, or whose
    // handler has gone since, passes nothing on to what the pointer is over.
    if (kind != PointerEventKind::Down && !liveHandler(handler)) handler = nullptr;
    if (kind == PointerEventKind::Down) {
        handler = handlerAt(raycast(position));
        // The refusing widget still stops the ray: the press is recorded without a handler,
        // nothing behind it gets the down, and the drags and up that follow go nowhere.
        if (handler && !CanvasGroup::allowsInteraction(handler->gameObject())) handler = nullptr;
        // Entries stay after their up with an empty handler and are reused by the pointer's next
        // down, which keeps one per id.
        if (press)
            press->handler = handler;
        else
            m_presses.push_back({pointer, handler});
    }
    // Comparing handlers lets a request name a part of a widget: for a label inside a button, both
    // sides resolve to the button.
    if (expected && handler != handlerAt(expected)) {
        // The runner's pointer names its widget: one not under the pointer gets nothing.
        Log::warning("pointer " +
                     std::string(kind == PointerEventKind::Down   ? "down"
                                 : kind == PointerEventKind::Drag ? "drag"
                                                                  : "up") +
                     " at " + where(position) + " does not reach " + expected->path() +
                     (handler ? ": " + handler->gameObject().path() + " is under it" : ""));
        // A missed down or up ends the press, so nothing later reaches the old handler. A missed
        // drag leaves it, and a following up can still arrive.
        if (press && kind != PointerEventKind::Drag) press->handler.reset();
        // No entry existed at the lookup above, so the one to clear is the one just added at the
        // back.
        if (!press && kind == PointerEventKind::Down) m_presses.back().handler.reset();
        return;
    }
    if (!handler) return;
    // The cast succeeds because recorded handlers come from handlerAt(), which tests for the same
    // type.
    auto* h = dynamic_cast<PointerHandler*>(handler);
    switch (kind) {
    case PointerEventKind::Down:
        Engine::guarded(*handler, "onPointerDown", [&] { h->onPointerDown(position); });
        break;
    case PointerEventKind::Drag:
        Engine::guarded(*handler, "onDrag", [&] { h->onDrag(position); });
        break;
    case PointerEventKind::Up:
        // The press is over before the callback runs; the local pointer still carries this last
        // event to the handler.
        if (press) press->handler.reset();
        Engine::guarded(*handler, "onPointerUp", [&] { h->onPointerUp(position); });
        break;
    }
}

void EventSystem::inputPointers() {
    const int touches = Input::touchCount();
    for (int i = 0; i < touches; ++i) {
        const Touch t = Input::getTouch(i);
        switch (t.phase) {
        case TouchPhase::Began:
            deliver(t.fingerId, PointerEventKind::Down, t.position, nullptr);
            break;
        case TouchPhase::Moved:
            deliver(t.fingerId, PointerEventKind::Drag, t.position, nullptr);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            deliver(t.fingerId, PointerEventKind::Up, t.position, nullptr);
            break;
        case TouchPhase::Stationary:
            break;
        }
    }
    // Even a stationary or just ended touch silences the mouse for this pass, and m_mouseAt keeps
    // its earlier value.
    if (touches > 0) return;
    // The mouse stands in for a finger when nothing touches the screen.
    const Vec2 at = Input::mousePosition();
    if (Input::getMouseButtonDown(0))
        deliver(kMousePointer, PointerEventKind::Down, at, nullptr);
    else if (Input::getMouseButton(0) && at != m_mouseAt)
        deliver(kMousePointer, PointerEventKind::Drag, at, nullptr);
    // Tested apart from the chain above, so a button pressed and released within one frame
    // delivers its down and then its up.
    if (Input::getMouseButtonUp(0)) deliver(kMousePointer, PointerEventKind::Up, at, nullptr);
    // Stored with or without a button held, so a drag means movement since the last pass that read
    // the mouse.
    m_mouseAt = at;
}

void EventSystem::input() {
    inputPointers();
    if (m_requests.empty()) return;
    // Handlers may queue more requests: those wait for the next frame.
    m_delivering.clear();
    m_delivering.swap(m_requests);
    for (const Request& r : m_delivering) {
        GameObject* target = r.target.get();
        // The target may have gone between queueing and delivery; its request is then dropped
        // without a warning.
        if (!target) continue;
        if (r.click) {
            if (auto* button = target->getComponent<Button>()) button->press();
        } else {
            // Passing the target as the expected object makes a covered widget produce a warning
            // instead of sending the event to whatever covers it.
            deliver(kScenarioPointer, r.kind, r.position, target);
        }
    }
}

} // namespace tether
