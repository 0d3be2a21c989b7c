/*
 * Runs the engine and the window in step. attach registers a Renderer as an engine system, so
 * stepping the engine draws into the renderer's own framebuffer; present lets the hooks draw over
 * that, copies it to the window, swaps and then polls events, so input read there serves the next
 * step. Hooks are held as plain pointers and must be removed before they are destroyed.
 */
#include "platform/render/PlayLoop.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace tether::render {

namespace {
// The engine's screen is this many units tall in a window of any size, so
// canvases laid out for 1920 x 1080 fill a 16:9 window exactly.
constexpr int kScreenHeight = 1080;
} // namespace

PlayLoop::PlayLoop() = default;

PlayLoop::~PlayLoop() {
    // The engine holds a pointer to the renderer, which must be taken out before the member is
    // destroyed.
    detach();
}

bool PlayLoop::open(const WindowOptions& options, std::string& error) {
    return m_window.open(options, error);
}

bool PlayLoop::attach(Engine& engine, bool ownsScreen, std::string& error) {
    // Must come before the new renderer is made: the assignment below destroys the old one, which
    // its engine would still point to.
    detach();
    m_engine = &engine;
    m_ownsScreen = ownsScreen;
    m_renderer = std::make_unique<Renderer>(engine);
    if (!m_renderer->ok(error)) {
        m_renderer.reset();
        m_engine = nullptr;
        return false;
    }
    engine.addSystem(m_renderer.get());
    resized();
    return true;
}

void PlayLoop::detach() {
    // What the window still holds goes with the engine it was fed to.
    m_input.releaseAll();
    m_input.forget();
    // m_engine is cleared right after, so a second detach does not remove the renderer again.
    if (m_engine && m_renderer) m_engine->removeSystem(m_renderer.get());
    m_engine = nullptr;
    // Keep the renderer: its last frame stays readable for a screenshot.
}

void PlayLoop::addHook(FrameHook* hook) {
    if (std::find(m_hooks.begin(), m_hooks.end(), hook) == m_hooks.end()) m_hooks.push_back(hook);
}

void PlayLoop::removeHook(FrameHook* hook) {
    std::erase(m_hooks, hook);
}

void PlayLoop::resized() {
    int w = 1, h = 1;
    m_window.drawableSize(w, h);
    // Avoids a division by zero below when the window reports no height.
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (m_renderer) m_renderer->setWindowSize(w, h);
    if (m_ownsScreen && m_engine) {
        // A 1280 x 720 window gives 1080 * 1280 / 720 = 1920 units across; a square one gives
        // 1080.
        const int width = static_cast<int>(std::lround(static_cast<double>(kScreenHeight) * w / h));
        InputFeed::screenSize(std::max(width, 1), kScreenHeight);
    }
}

void PlayLoop::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        m_closed = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            resized();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            m_minimised = false;
            resized();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            m_closed = true;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) m_window.toggleFullscreen();
        if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) m_escape = true;
        break;
    default:
        break;
    }
}

bool PlayLoop::pollEvents() {
    // Mouse positions are in window points, which are fewer than the
    // drawable's pixels on a high-density screen.
    int points[2] = {1, 1};
    if (m_window.handle()) SDL_GetWindowSize(m_window.handle(), &points[0], &points[1]);
    m_input.setSizes(Vec2(points[0], points[1]),
                     Vec2(std::max(Input::screenWidth(), 1), std::max(Input::screenHeight(), 1)));
    SDL_Event e;
    for (;;) {
        // Waiting blocks until an event arrives. The m_closed test keeps a window closed while
        // minimised from waiting for one more.
        const bool got = m_minimised && !m_closed ? SDL_WaitEvent(&e) == 1 : SDL_PollEvent(&e) == 1;
        if (!got) break;
        handle(e);
        // The hooks are asked before they see this event, so the key that opens an overlay still
        // reaches the game and the next event is the first one withheld.
        bool swallowed = false;
        for (FrameHook* h : m_hooks)
            swallowed = swallowed || h->wantsInput();
        // Only on the change to swallowed: the releases of keys held now will not reach the game,
        // which would otherwise see them as down.
        if (swallowed && !m_swallowed) m_input.releaseAll();
        m_swallowed = swallowed;
        if (m_feedInput && !swallowed) m_input.event(e);
        for (FrameHook* h : m_hooks)
            h->event(e);
    }
    if (m_feedInput && m_engine) m_input.flush();
    return !m_closed;
}

bool PlayLoop::frame() {
    if (m_closed || !m_engine) return false;
    for (FrameHook* h : m_hooks)
        h->frameBegin();
    m_engine->step(kStep);
    return present();
}

bool PlayLoop::present() {
    if (!m_renderer) return false;
    const RenderTarget& f = m_renderer->frame();
    // The engine's step may leave another framebuffer bound, and hooks are promised this one.
    glBindFramebuffer(GL_FRAMEBUFFER, f.framebuffer());
    glViewport(0, 0, f.width(), f.height());
    for (FrameHook* h : m_hooks)
        h->afterDraw();
    int w = 1, h = 1;
    m_window.drawableSize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, f.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The window's drawable may differ in size from the frame, so the copy stretches it with
    // linear filtering.
    glBlitFramebuffer(0, 0, f.width(), f.height(), 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_window.swap();
    ++m_shown;
    for (FrameHook* hk : m_hooks)
        hk->frameEnd();
    return pollEvents();
}

bool PlayLoop::screenshot(const std::string& path, std::string& error) const {
    // Needs no engine, so it also works after detach.
    if (!m_renderer || !m_renderer->frame().framebuffer()) {
        error = "no frame was drawn";
        return false;
    }
    return writePng(path, m_renderer->readFrame(), error);
}

} // namespace tether::render
