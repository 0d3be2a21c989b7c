/*
 * Collects input events as they are fed and turns them into one steady state per frame.
 * InputFeed's calls queue events on the current engine's InputSystem; its input() then applies
 * them, holding back those that would hide an earlier change to the same key or button. The touch
 * list is then mapped onto mouse button 0. Input's static getters read the result, so their
 * answers change when input() runs, not when an event is fed; the screen size and a reset act at
 * once.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "platform/core/Engine.h"

namespace tether {

namespace {

// Ignores case for ASCII letters only: 'A' is 65, and 65 + 32 is 97, 'a'. Given both ends,
// std::equal also rejects keys of different lengths.
bool sameKey(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

constexpr int kButtons = 3;

// `held` lasts from press to release; `down` and `up` mark the change and last one frame.
struct ButtonState {
    bool held = false, down = false, up = false;
};

/// The engine's input service. Feeds queue events; the input phase applies
/// them, so game code sees a whole frame's input at once. A press and release
/// queued between the same two frames are spread over two frames, so that
/// neither the down nor the up is lost.
class InputSystem : public System {
  public:
    explicit InputSystem(Engine&) {}
    enum class Kind { KeyDown, KeyUp, MouseDown, MouseUp, Axes, Position, Touches };
    struct Event {
        Kind kind;
        std::string key;
        int button = 0;
        Vec2 value{0};
        std::vector<Touch> touches;
    };

    void queue(Event e) { m_queue.push_back(std::move(e)); }
    // Drops what is held and what is still queued without raising any up flag, so a key held now
    // never reports its release. The screen size survives.
    void clear() {
        const int w = m_width, h = m_height;
        m_queue.clear();
        m_keysHeld.clear();
        m_mouse = {};
        m_touchButton = {};
        m_primary.reset();
        m_touches.clear();
        m_mousePosition = Vec2(0);
        beginFrame();
        m_width = w;
        m_height = h;
    }
    /// The screen is the device's, not an event: its size holds at once.
    void setScreen(int width, int height) {
        m_width = width;
        m_height = height;
    }

    void input() override {
        // Must come before the events are applied, or it would wipe the flags they set.
        beginFrame();
        m_later.clear();
        m_changedKeys.clear();
        bool changedButton[kButtons] = {};
        bool touchesDone = false;
        for (Event& e : m_queue) {
            switch (e.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp:
                // A key changes at most once a frame; its further events wait in order. Down, up,
                // down queued together give a down in this frame, an up in the next and a down in
                // the third. Order holds for each key or button by itself: a click queued after a
                // waiting key event still applies now.
                if (contains(m_changedKeys, e.key)) {
                    m_later.push_back(std::move(e));
                    break;
                }
                // Marked even if applyKey then changes nothing, so a release queued behind a
                // repeated press also waits a frame.
                m_changedKeys.push_back(e.key);
                applyKey(e.key, e.kind == Kind::KeyDown);
                break;
            case Kind::MouseDown:
            case Kind::MouseUp:
                // Other buttons are dropped here, which keeps the array indexes below in range.
                if (e.button < 0 || e.button >= kButtons) break;
                if (changedButton[e.button]) {
                    m_later.push_back(std::move(e));
                    break;
                }
                changedButton[e.button] = true;
                applyButton(m_mouse[e.button], e.kind == Kind::MouseDown);
                break;
            case Kind::Axes:
                // Movements within a frame add up: (3, 0) and (2, 1) give (5, 1). For the position
                // the last one wins.
                m_axes += e.value;
                break;
            case Kind::Position:
                m_mousePosition = e.value;
                break;
            case Kind::Touches:
                // One touch list per frame: a second one waits for the next.
                if (touchesDone) {
                    m_later.push_back(std::move(e));
                    break;
                }
                touchesDone = true;
                // The new list replaces the old one whole, so a finger missing from it is gone.
                m_touches.swap(e.touches);
                break;
            }
        }
        // Clear first, then swap: the applied events go, and the held-back ones head the next
        // frame's queue, before anything fed later.
        m_queue.clear();
        m_queue.swap(m_later);
        // Runs after the loop because it needs the final touch list, and so that the touch's
        // position wins over a mouse position fed in the same frame.
        touchDrivesMouse();
    }

    bool keyDown(std::string_view k) const { return contains(m_keysDown, k); }
    bool keyUp(std::string_view k) const { return contains(m_keysUp, k); }
    bool key(std::string_view k) const { return contains(m_keysHeld, k); }
    // Button 0 merges the mouse with the touch. `up` is worked out last because it needs the
    // merged `held`: a finger lifting while the real button is still pressed reports no release.
    ButtonState button(int b) const {
        if (b < 0 || b >= kButtons) return {};
        ButtonState s = m_mouse[b];
        if (b == 0) {
            s.held = s.held || m_touchButton.held;
            s.down = s.down || m_touchButton.down;
            s.up = (s.up || m_touchButton.up) && !s.held;
        }
        return s;
    }
    Vec2 axes() const { return m_axes; }
    Vec2 mousePosition() const { return m_mousePosition; }
    const std::vector<Touch>& touches() const { return m_touches; }
    int width() const { return m_width; }
    int height() const { return m_height; }

  private:
    static bool contains(const std::vector<std::string>& list, std::string_view k) {
        return std::any_of(list.begin(), list.end(),
                           [&](const std::string& s) { return sameKey(s, k); });
    }
    static void erase(std::vector<std::string>& list, std::string_view k) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const std::string& s) { return sameKey(s, k); }),
                   list.end());
    }

    // Flags of the previous frame end; touches that ended are gone and the
    // others rest where they are until the next touch list.
    void beginFrame() {
        m_keysDown.clear();
        m_keysUp.clear();
        for (auto& b : m_mouse)
            b.down = b.up = false;
        m_axes = Vec2(0);
        m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                                       [](const Touch& t) {
                                           return t.phase == TouchPhase::Ended ||
                                                  t.phase == TouchPhase::Canceled;
                                       }),
                        m_touches.end());
        for (Touch& t : m_touches) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = Vec2(0);
        }
    }

    // Only real changes raise a flag: a repeated press, or a release of a key that is not held,
    // does nothing. This also keeps each key in the held list once.
    void applyKey(const std::string& k, bool down) {
        if (down) {
            if (contains(m_keysHeld, k)) return;
            m_keysHeld.push_back(k);
            m_keysDown.push_back(k);
        } else {
            if (!contains(m_keysHeld, k)) return;
            erase(m_keysHeld, k);
            m_keysUp.push_back(k);
        }
    }

    static void applyButton(ButtonState& b, bool down) {
        if (down == b.held) return;
        b.held = down;
        (down ? b.down : b.up) = true;
    }

    // The first touch is also mouse button 0 until it lifts, and the mouse
    // is where it is. A finger still down when the first lifts presses nothing.
    void touchDrivesMouse() {
        // beginFrame ends the flags of m_mouse only; the touch button's end here.
        m_touchButton.down = m_touchButton.up = false;
        const Touch* primary = nullptr;
        for (const Touch& t : m_touches)
            if (m_primary ? t.fingerId == *m_primary : true) {
                primary = &t;
                break;
            }
        // A driving finger that vanished from the list counts as lifted. With none driving, only a
        // touch that has just begun is taken on; one already resting is ignored, so it moves
        // neither the pointer nor the button.
        if (m_primary && !primary)
            m_primary.reset();
        else if (!m_primary && primary && primary->phase == TouchPhase::Began)
            m_primary = primary->fingerId;
        else if (!m_primary)
            primary = nullptr;
        // Also done in the frame the finger lifts, so the release is reported at its last
        // position.
        if (primary) m_mousePosition = primary->position;
        const bool touching = primary && primary->phase != TouchPhase::Ended &&
                              primary->phase != TouchPhase::Canceled;
        if (!touching) m_primary.reset();
        applyButton(m_touchButton, touching);
    }

    std::vector<Event> m_queue, m_later;
    std::vector<std::string> m_changedKeys;
    std::vector<std::string> m_keysHeld, m_keysDown, m_keysUp;
    std::array<ButtonState, kButtons> m_mouse{};
    ButtonState m_touchButton;
    std::optional<int> m_primary; // the finger that drives mouse button 0
    Vec2 m_axes{0};
    Vec2 m_mousePosition{0};
    std::vector<Touch> m_touches;
    int m_width = 1920;
    int m_height = 1080;
};

// Null without an engine or before the service exists. The getters then answer with defaults, and
// reading input never creates the service.
const InputSystem* current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->findService<InputSystem>() : nullptr;
}

// Creates the service on first use, unlike current().
InputSystem& feed() {
    return Engine::current().service<InputSystem>();
}

} // namespace

bool Input::getKeyDown(std::string_view key) {
    auto* s = current();
    return s && s->keyDown(key);
}
bool Input::getKeyUp(std::string_view key) {
    auto* s = current();
    return s && s->keyUp(key);
}
bool Input::getKey(std::string_view key) {
    auto* s = current();
    return s && s->key(key);
}
bool Input::getMouseButtonDown(int button) {
    auto* s = current();
    return s && s->button(button).down;
}
bool Input::getMouseButtonUp(int button) {
    auto* s = current();
    return s && s->button(button).up;
}
bool Input::getMouseButton(int button) {
    auto* s = current();
    return s && s->button(button).held;
}
// Axis names must match exactly, unlike key names; others read 0.
float Input::getAxis(std::string_view axis) {
    auto* s = current();
    if (!s) return 0;
    if (axis == "Mouse X") return s->axes().x;
    if (axis == "Mouse Y") return s->axes().y;
    return 0;
}
Vec2 Input::mousePosition() {
    auto* s = current();
    return s ? s->mousePosition() : Vec2(0);
}
int Input::touchCount() {
    auto* s = current();
    return s ? static_cast<int>(s->touches().size()) : 0;
}
// An index outside the list gives a default Touch.
Touch Input::getTouch(int index) {
    auto* s = current();
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) return {};
    return s->touches()[static_cast<size_t>(index)];
}
// The fallback equals the service's starting width, so the answer is the same before and after it
// is created.
int Input::screenWidth() {
    auto* s = current();
    return s ? s->width() : 1920;
}
int Input::screenHeight() {
    auto* s = current();
    return s ? s->height() : 1080;
}

using Kind = InputSystem::Kind;

// The key is copied, since the event outlives this call and the caller's text may not.
void InputFeed::keyDown(std::string_view key) {
    feed().queue({Kind::KeyDown, std::string(key)});
}
void InputFeed::keyUp(std::string_view key) {
    feed().queue({Kind::KeyUp, std::string(key)});
}
void InputFeed::mouseDown(int button) {
    feed().queue({Kind::MouseDown, {}, button});
}
void InputFeed::mouseUp(int button) {
    feed().queue({Kind::MouseUp, {}, button});
}
void InputFeed::mouseAxes(float x, float y) {
    feed().queue({Kind::Axes, {}, 0, Vec2(x, y)});
}
void InputFeed::mousePosition(Vec2 position) {
    feed().queue({Kind::Position, {}, 0, position});
}
void InputFeed::touches(const std::vector<Touch>& touches) {
    feed().queue({Kind::Touches, {}, 0, Vec2(0), touches});
}
// Not queued, so the new size can be read before the next input phase.
void InputFeed::screenSize(int width, int height) {
    feed().setScreen(width, height);
}
// Called only to have the service created before any event is fed.
void InputFeed::install() {
    feed();
}
// Does nothing without an engine or service, rather than creating one to clear.
void InputFeed::reset() {
    if (Engine* e = Engine::currentOrNull())
        if (auto* s = e->findService<InputSystem>()) s->clear();
}

} // namespace tether
