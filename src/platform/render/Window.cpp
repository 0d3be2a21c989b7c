/*
 * Brings up an SDL window with an OpenGL context, shows finished frames in it and tears it all
 * down again. open() goes step by step: video subsystem, attributes, window, context, version
 * check. A step that fails returns false with a one-line reason and leaves what was already
 * acquired in the members, where the destructor finds it. The remaining methods pass m_window
 * straight to SDL, so they belong after a successful open().
 */
#include "platform/render/Window.h"

#include <cstdlib>

#include "platform/render/Gl.h"

#include <SDL.h>

namespace tether::render {

namespace {

// An empty variable counts as unset: DISPLAY="" with no WAYLAND_DISPLAY gives false.
bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

// SDL's error for a machine without a display is not one a player reads
// easily; say what is missing.
std::string noDisplay(const char* sdlError) {
    // Null is allowed because open() also calls this before SDL has reported anything.
    std::string why = sdlError ? sdlError : "";
    if (!hasDisplay())
        return "no display to open a window on (DISPLAY is not set; run under X, Wayland or "
               "xvfb-run, or set SDL_VIDEODRIVER=offscreen)";
    return "cannot open a window: " + why;
}

} // namespace

// Undoes open() in reverse, since the context depends on the window and the window on the video
// subsystem. The checks cover an open() that stopped halfway.
Window::~Window() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::open(const WindowOptions& o, std::string& error) {
#if defined(__linux__) && !defined(__ANDROID__)
    // SDL would fall back to drawing nowhere; a player wants to know instead.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!(driver && *driver) && !hasDisplay()) {
        error = noDisplay(nullptr);
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = noDisplay(SDL_GetError());
        return false;
    }
    // Set only after a successful init, so the destructor's quit balances exactly one init.
    m_sdlVideo = true;
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the frame has its own depth buffer
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    m_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                o.width, o.height, flags);
    if (!m_window) {
        error = noDisplay(SDL_GetError());
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
#if !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
    // epoxy packs the version as major * 10 + minor, so 3.1 arrives as 31 and is refused. The
    // query needs the context made current above.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version() / 10) +
                "." + std::to_string(epoxy_gl_version() % 10) + "; the game needs 3.3";
        return false;
    }
#endif
    // Vsync paces the fixed step; where the driver refuses, frames run free.
    SDL_GL_SetSwapInterval(1);
    return true;
}

void Window::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(m_window, &width, &height);
}

void Window::toggleFullscreen() {
    // The desktop flag contains the plain fullscreen bit, so either kind of fullscreen counts as
    // full.
    const bool full = SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::swap() {
    SDL_GL_SwapWindow(m_window);
}

} // namespace tether::render
