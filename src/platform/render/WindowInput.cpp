/*
 * Gathers SDL events between frames and hands them to the engine as touches, keys, buttons and
 * mouse axes. event() mostly records: fingers in m_fingers, keys and buttons in m_frame, mouse
 * motion in m_mouseMoved. flush() then lets the stick, look and tap drivers move their own
 * fingers, turns the fingers into touches and passes the frame to InputFeed and the listener. Desk
 * controls use the same press, moveTo and lift as real fingers, so one set of phase rules serves
 * both. Positions are converted as events arrive, so setSizes() has to be up to date before them.
 */
#include "platform/render/WindowInput.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/input/VirtualControls.h"

namespace tether::render {

namespace {

// Mouse axes: engine screen pixels of movement per axis unit.
constexpr float kMouseAxisUnits = 10;

// Letters and digits by their character, the rest by SDL's name without
// spaces ("Space", "Escape", "Left Shift" as "LeftShift").
std::string keyName(SDL_Keycode key) {
    // SDL's letter codes run in order like ASCII, so SDLK_h gives 'A' + 7, "H".
    if (key >= SDLK_a && key <= SDLK_z)
        return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9)
        return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    std::string name = SDL_GetKeyName(key);
    std::erase(name, ' ');
    return name;
}

// Keys the window keeps for itself: they never reach the game.
bool windowKey(SDL_Keycode key) {
    return key == SDLK_F1 || key == SDLK_F11 || key == SDLK_ESCAPE;
}

} // namespace

WindowInput::WindowInput() {
    // Fingers are fingers: SDL must not also turn them into mouse clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The reverse is off too: the left button is already pressed as a finger below, and a second
    // one from SDL would double each click.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

WindowInput::~WindowInput() = default;

// Sizes below 1 are raised to 1, so the divisions by m_points cannot divide by zero.
void WindowInput::setSizes(Vec2 windowPoints, Vec2 screen) {
    m_points = glm::max(windowPoints, Vec2(1));
    m_screen = glm::max(screen, Vec2(1));
}

// Mouse y runs down and the engine's runs up. With 1280x720 points and a 1920x1080 screen, (320,
// 180) becomes (480, 810).
Vec2 WindowInput::toScreen(float x, float y) const {
    return Vec2(x / m_points.x * m_screen.x, (1.0f - y / m_points.y) * m_screen.y);
}

// Passes over fingers that are ending, so a key can be pressed anew while its old touch still
// waits to be reported. The pointer holds only until m_fingers next grows or shrinks.
WindowInput::Finger* WindowInput::find(int64_t key) {
    for (Finger& f : m_fingers)
        if (f.key == key && !f.ended && !f.endNext) return &f;
    return nullptr;
}

// The smallest id not in the list; with 0, 1 and 3 taken it is 2. Ending fingers still count, so
// an id is not reused before its end has been reported.
int WindowInput::freeId() const {
    for (int id = 0;; ++id)
        if (std::none_of(m_fingers.begin(), m_fingers.end(),
                         [id](const Finger& f) { return f.id == id; }))
            return id;
}

// Includes the fingers of the mouse and the desk keys, but not those already ending.
int WindowInput::fingersDown() const {
    return static_cast<int>(std::count_if(m_fingers.begin(), m_fingers.end(),
                                          [](const Finger& f) { return !f.ended && !f.endNext; }));
}

// A second press of a key that is down is ignored. A negative id asks for a free one; the desk
// drivers pass their fixed ids.
void WindowInput::press(int64_t key, Vec2 at, int id) {
    if (find(key)) return;
    Finger f;
    f.key = key;
    f.id = id >= 0 ? id : freeId();
    f.at = f.sent = at;
    f.began = true;
    m_fingers.push_back(f);
}

// Moves between two flushes merge: only the latest position is kept, and flush() measures the
// delta from the last one sent.
void WindowInput::moveTo(int64_t key, Vec2 at) {
    Finger* f = find(key);
    if (!f || f->at == at) return;
    f->at = at;
    f->moved = true;
}

// Only marks the finger; flush() reports the end and then removes it.
void WindowInput::lift(int64_t key) {
    if (Finger* f = find(key)) f->ended = true;
}

void WindowInput::keyChange(const std::string& name, bool down) {
    const auto held = std::find(m_keysHeld.begin(), m_keysHeld.end(), name);
    // Drops changes that change nothing, such as the real key-up that follows after releaseAll()
    // has already released the key.
    if (down == (held != m_keysHeld.end())) return;
    if (down) {
        m_keysHeld.push_back(name);
        m_frame.keysDown.push_back(name);
    } else {
        m_keysHeld.erase(held);
        m_frame.keysUp.push_back(name);
    }
}

// The desk's keys that press on-screen controls; true when `sym` is one.
bool WindowInput::deskKey(int sym, bool down) {
    // Index into m_move: 0 up, 1 down, 2 left, 3 right. The count below is held at zero or more,
    // because a key-up may arrive after releaseAll() has cleared it.
    int dir = -1;
    switch (sym) {
    case SDLK_w:
    case SDLK_UP:
        dir = 0;
        break;
    case SDLK_s:
    case SDLK_DOWN:
        dir = 1;
        break;
    case SDLK_a:
    case SDLK_LEFT:
        dir = 2;
        break;
    case SDLK_d:
    case SDLK_RIGHT:
        dir = 3;
        break;
    case SDLK_SPACE:
        // Only a wish, carried out by driveTap() in flush(); a later one before then replaces it.
        // The release is swallowed as well, so the game sees neither half as a key.
        if (down) m_tapWanted = 1;
        return true;
    case SDLK_c:
        if (down) m_tapWanted = 2;
        return true;
    case SDLK_TAB:
        if (down) setMouseLook(m_lookHeld, !m_lookToggled);
        return true;
    default:
        return false;
    }
    // Two keys may hold one direction (W and Up): count them.
    m_move[dir] = std::max(0, m_move[dir] + (down ? 1 : -1));
    return true;
}

// SDL is told only when the combined state changes: letting go of the right button while Tab's
// toggle is on keeps relative mode.
void WindowInput::setMouseLook(bool held, bool toggled) {
    const bool was = mouseLook();
    m_lookHeld = held;
    m_lookToggled = toggled;
    if (was != mouseLook()) SDL_SetRelativeMouseMode(mouseLook() ? SDL_TRUE : SDL_FALSE);
}

void WindowInput::event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        // Repeats must go, or a held W would raise its count in m_move many times and be lowered
        // only once.
        if (e.key.repeat || windowKey(e.key.keysym.sym)) break;
        if (!deskKey(e.key.keysym.sym, down)) keyChange(keyName(e.key.keysym.sym), down);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const Vec2 at = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (e.button.button == SDL_BUTTON_LEFT) {
            if (down)
                press(kMouseKey, at);
            else
                lift(kMouseKey);
            break;
        }
        const int b = e.button.button == SDL_BUTTON_RIGHT    ? 1
                      : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                             : -1;
        // Other buttons are ignored, and so is a change to the state already recorded, as after
        // releaseAll().
        if (b < 0 || m_buttonsHeld[b] == down) break;
        m_buttonsHeld[b] = down;
        m_frame.buttons.emplace_back(b, down);
        if (b == 1) setMouseLook(down, m_lookToggled);
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        m_mouseMoved += Vec2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel));
        // While looking, motion drives the look finger in driveLook(), and the left button's
        // finger stays where it is.
        if (!mouseLook())
            moveTo(kMouseKey,
                   toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives fractions of the window, y down.
        const Vec2 at(e.tfinger.x * m_screen.x, (1.0f - e.tfinger.y) * m_screen.y);
        // Real finger ids are non-negative keys; the mouse's is negative.
        const int64_t key = static_cast<int64_t>(e.tfinger.fingerId & 0x7fffffffffffffff);
        if (e.type == SDL_FINGERDOWN)
            press(key, at);
        else {
            // The position comes first, so that the ending touch carries the place where the
            // finger left.
            moveTo(key, at);
            if (e.type == SDL_FINGERUP) lift(key);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
        break;
    default:
        break;
    }
}

void WindowInput::steerStick() {
    constexpr int64_t key = -2;
    Vec2 d(static_cast<float>((m_move[3] > 0) - (m_move[2] > 0)),
           static_cast<float>((m_move[0] > 0) - (m_move[1] > 0)));
    // Keeps diagonals as long as straight steps: up and right give (1, 1), shortened to about
    // (0.71, 0.71). Opposite keys cancel to zero, which lifts the finger.
    if (glm::length(d) > 1) d = glm::normalize(d);
    Vec2 point;
    if (d == Vec2(0) || !m_controls || !m_controls->stickPoint(d, point)) {
        lift(key);
        return;
    }
    if (find(key))
        moveTo(key, point);
    else
        press(key, point, kStickFinger);
}

// The mouse looks by dragging a finger over the right half of the screen; it
// is lifted and put down again before it would leave it.
void WindowInput::driveLook() {
    constexpr int64_t key = -3;
    if (!mouseLook()) {
        lift(key);
        return;
    }
    // Window points to screen pixels: 10 points in a 1280-wide window are 15 pixels on a 1920-wide
    // screen.
    const Vec2 move = m_mouseMoved * (m_screen / m_points);
    if (move == Vec2(0)) return;
    Finger* f = find(key);
    // The first motion only puts the finger down; dragging starts with the next flush that has
    // motion.
    if (!f) {
        Vec2 spot;
        if (m_controls && m_controls->lookSpot(spot)) press(key, spot, kLookFinger);
        return;
    }
    const Vec2 to = f->at + move;
    // On a 1920x1080 screen this is 21.6 pixels, so x must stay between 981.6 and 1898.4. A step
    // beyond is dropped and the finger lifted; later motion presses it again at the look spot.
    const float margin = 0.02f * std::min(m_screen.x, m_screen.y);
    if (to.x <= m_screen.x / 2 + margin || to.x >= m_screen.x - margin || to.y <= margin ||
        to.y >= m_screen.y - margin) {
        lift(key);
        return;
    }
    moveTo(key, to);
}

// A tap takes two flushes, a press in one and the lift in the next. A wish made meanwhile waits in
// m_tapWanted for the flush after the lift.
void WindowInput::driveTap() {
    constexpr int64_t key = -4;
    if (m_tapDown) {
        lift(key);
        m_tapDown = false;
        return;
    }
    if (!m_tapWanted) return;
    const char* name = m_tapWanted == 1 ? "Jump" : "Crouch";
    m_tapWanted = 0;
    Vec2 point;
    if (m_controls && m_controls->buttonPoint(name, point)) {
        press(key, point, kTapFinger);
        m_tapDown = true;
    }
}

void WindowInput::releaseAll() {
    // A finger whose beginning was not yet reported must begin first, so its end is put off by a
    // frame.
    for (Finger& f : m_fingers)
        if (!f.began)
            f.ended = true;
        else
            f.endNext = true;
    // Loops over a copy because keyChange() erases from m_keysHeld.
    for (const std::string& k : std::vector<std::string>(m_keysHeld))
        keyChange(k, false);
    // Starts at 1: the left button is a finger and was ended above.
    for (int b = 1; b < 3; ++b)
        if (m_buttonsHeld[b]) {
            m_buttonsHeld[b] = false;
            m_frame.buttons.emplace_back(b, false);
        }
    std::fill(std::begin(m_move), std::end(m_move), 0);
    m_tapWanted = 0;
    setMouseLook(false, false);
}

// Keys, buttons and directions still recorded as held stay so; only fingers and pending input go.
void WindowInput::forget() {
    m_fingers.clear();
    m_frame.clear();
    m_mouseMoved = Vec2(0);
    m_tapDown = false;
}

// The drivers run first: driveLook() reads m_mouseMoved before it is cleared, and their fingers
// must be in the list before touches are made.
void WindowInput::flush() {
    steerStick();
    driveLook();
    driveTap();
    if (m_mouseMoved != Vec2(0)) {
        // At 1.5 pixels per point, 20 points of motion are 30 pixels, or 3 axis units.
        m_frame.axes = m_mouseMoved * (m_screen / m_points) / kMouseAxisUnits;
        m_mouseMoved = Vec2(0);
    }
    bool changed = false;
    for (const Finger& f : m_fingers)
        changed = changed || f.began || f.moved || f.ended;
    // One change sends the whole list, with resting fingers as Stationary. With no change, no
    // touches are sent at all.
    if (changed) {
        m_frame.hasTouches = true;
        for (Finger& f : m_fingers) {
            Touch t;
            t.fingerId = f.id;
            t.position = f.at;
            if (f.began) {
                // A finger that came and went between two frames begins in
                // this one and ends in the next, so the game sees the tap.
                t.phase = TouchPhase::Began;
                if (f.ended) f.endNext = true;
                f.began = f.moved = f.ended = false;
            } else if (f.ended) {
                t.phase = TouchPhase::Ended;
                // A finger that moved and lifted in one frame gets no Moved of its own; its last
                // motion travels in this delta.
                t.deltaPosition = f.at - f.sent;
            } else if (f.moved) {
                t.phase = TouchPhase::Moved;
                t.deltaPosition = f.at - f.sent;
                f.moved = false;
            } else {
                t.phase = TouchPhase::Stationary;
            }
            f.sent = f.at;
            m_frame.touches.push_back(t);
        }
        std::erase_if(m_fingers, [](const Finger& f) { return f.ended; });
    }
    // What ends in the next frame is ended from now on.
    for (Finger& f : m_fingers)
        if (f.endNext) {
            f.endNext = false;
            f.ended = true;
        }
    if (m_frame.empty()) return;
    for (const std::string& k : m_frame.keysDown)
        InputFeed::keyDown(k);
    for (const std::string& k : m_frame.keysUp)
        InputFeed::keyUp(k);
    for (const auto& [b, down] : m_frame.buttons)
        down ? InputFeed::mouseDown(b) : InputFeed::mouseUp(b);
    if (m_frame.axes != Vec2(0)) InputFeed::mouseAxes(m_frame.axes.x, m_frame.axes.y);
    if (m_frame.hasTouches) InputFeed::touches(m_frame.touches);
    // The frame is cleared right after the call, so a listener must copy what it wants to keep.
    if (m_listener) m_listener(m_frame);
    m_frame.clear();
}

} // namespace tether::render
