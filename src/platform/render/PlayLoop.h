#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/FrameHook.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/WindowInput.h"

namespace tether {
class Engine;
}

namespace tether::render {

/// The window's frame: poll events (the one place where window events become
/// engine input), run one fixed 1/60 s step of the engine (which draws in its
/// render phase), let the hooks draw over it, show it. `frame()` is the whole
/// body, so a browser build can call it once per animation frame.
class PlayLoop {
  public:
    PlayLoop();
    ~PlayLoop();
    PlayLoop(const PlayLoop&) = delete;
    PlayLoop& operator=(const PlayLoop&) = delete;

    static constexpr double kStep = 1.0 / 60.0;

    /// Opens the window; false with one line saying why.
    bool open(const WindowOptions& options, std::string& error);
    /// Draws `engine`'s frames from now on. With `ownsScreen` the engine's
    /// screen follows the window (1080 units tall, as wide as the window's
    /// shape); without, the screen stays as set (a scenario's).
    bool attach(Engine& engine, bool ownsScreen, std::string& error);
    /// Stops drawing (before the engine goes).
    void detach();
    /// Window events do not reach the engine's input (a scenario drives it).
    void setFeedInput(bool on) { m_feedInput = on; }

    void addHook(FrameHook* hook);
    void removeHook(FrameHook* hook);

    /// One frame of play. False once the window was closed.
    bool frame();
    /// After the engine ran a frame (drawn in its render phase): hooks draw,
    /// the frame is shown, events are polled. False once closed.
    bool present();
    /// Handles pending window events. While minimised it waits here, so the
    /// game does not run unseen. False once closed.
    bool pollEvents();

    bool closed() const { return m_closed; }
    /// Whether Esc was pressed since the last call (the game decides: back
    /// to the menu, or close).
    bool takeEscape() { return std::exchange(m_escape, false); }
    /// The window's input: where the game's controls are, a recorder.
    WindowInput& input() { return m_input; }
    Renderer* renderer() { return m_renderer.get(); }
    Window& window() { return m_window; }
    int64_t framesShown() const { return m_shown; }
    /// Writes the last frame as a PNG; false with the reason.
    bool screenshot(const std::string& path, std::string& error) const;

  private:
    void handle(const SDL_Event& e);
    void resized();

    Window m_window;
    WindowInput m_input;
    Engine* m_engine = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    std::vector<FrameHook*> m_hooks;
    bool m_ownsScreen = true;
    bool m_feedInput = true;
    bool m_closed = false;
    bool m_escape = false;
    bool m_swallowed = false; // a hook took the input last time
    bool m_minimised = false;
    int64_t m_shown = 0;
};

} // namespace tether::render
