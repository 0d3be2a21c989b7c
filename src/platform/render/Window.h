#pragma once
#include <string>

struct SDL_Window;

namespace tether::render {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false; // for tests and benchmarks that only read the frame
    std::string title = "Tether";
};

/// The desktop window and its OpenGL 3.3 core context (SDL2 + libepoxy).
class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// False with one line saying why (no display, no OpenGL 3.3).
    bool open(const WindowOptions& options, std::string& error);
    bool isOpen() const { return m_window != nullptr; }
    /// The size of the drawable in pixels.
    void drawableSize(int& width, int& height) const;
    void toggleFullscreen();
    void swap();
    SDL_Window* handle() const { return m_window; }
    void* glContext() const { return m_context; }

  private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_sdlVideo = false;
};

} // namespace tether::render
