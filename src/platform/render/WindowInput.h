#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/FrameInput.h"

union SDL_Event;

namespace tether {
class VirtualControls;
}

namespace tether::render {

/// The one place where window events become engine input, for the desktop
/// window and a browser's main loop alike. Feed it every event with
/// `event()`, then call `flush()` once before the next frame.
///
/// - Fingers become touches (screen pixels from the bottom-left, y up), each
///   with a small id that stays while it is down; a finger that comes and goes
///   between two frames begins in one and ends in the next.
/// - The mouse's left button is one more finger, so every on-screen control
///   works by clicking and dragging.
/// - At a desk, WASD or the arrows hold a finger on the walking stick, Space
///   and C tap the Jump and Crouch buttons, and the mouse looks (while the
///   right button is held, or after Tab, in relative mouse mode) by dragging a
///   finger over the right half of the screen. H, G, R and every other key
///   reach the game as keys.
class WindowInput {
  public:
    WindowInput();
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    /// Engine ids of the desk's own fingers.
    static constexpr int kStickFinger = 20;
    static constexpr int kLookFinger = 21;
    static constexpr int kTapFinger = 22;

    /// Window points (mouse coordinates) and the engine's screen size.
    void setSizes(Vec2 windowPoints, Vec2 screen);
    /// Where the game's controls are (null: the desk keys do nothing).
    void setControls(VirtualControls* controls) { m_controls = controls; }
    /// Told every frame's input that is not empty.
    void setListener(std::function<void(const FrameInput&)> listener) {
        m_listener = std::move(listener);
    }

    void event(const SDL_Event& event);
    /// Hands the gathered input to the engine for its next frame.
    void flush();
    /// Lifts every finger and key (the overlay took the input, focus lost).
    void releaseAll();
    /// Drops what was gathered and not yet handed over (the engine it was for
    /// is gone).
    void forget();

    bool mouseLook() const { return m_lookHeld || m_lookToggled; }
    int fingersDown() const;

  private:
    struct Finger {
        int64_t key = 0; // SDL's finger id; negative for the mouse
        int id = 0;      // the engine's
        Vec2 at{0}, sent{0};
        bool began = false, moved = false, ended = false, endNext = false;
    };
    static constexpr int64_t kMouseKey = -1;

    Finger* find(int64_t key);
    int freeId() const;
    void press(int64_t key, Vec2 at, int id = -1);
    void moveTo(int64_t key, Vec2 at);
    void lift(int64_t key);
    void keyChange(const std::string& name, bool down);
    bool deskKey(int sym, bool down);
    void setMouseLook(bool held, bool toggled);
    void steerStick();
    void driveLook();
    void driveTap();
    Vec2 toScreen(float x, float y) const;

    std::vector<Finger> m_fingers;
    FrameInput m_frame;
    VirtualControls* m_controls = nullptr;
    std::function<void(const FrameInput&)> m_listener;
    Vec2 m_points{1}, m_screen{1920, 1080};
    Vec2 m_mouseMoved{0}; // window points this frame, y up
    Vec2 m_lookMoved{0};  // screen pixels the look finger drags this frame
    int m_move[4] = {};   // held: up, down, left, right
    bool m_lookHeld = false, m_lookToggled = false;
    std::vector<std::string> m_keysHeld; // fed to the engine as keys
    bool m_buttonsHeld[3] = {};
    int m_tapWanted = 0; // 1 Jump, 2 Crouch
    bool m_tapDown = false;
};

} // namespace tether::render
