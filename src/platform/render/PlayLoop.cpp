#include "platform/render/PlayLoop.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/EventInput.h"

namespace tether::render {

namespace {
// The engine's screen is this many units tall in a window of any size, so
// canvases laid out for 1920 x 1080 fill a 16:9 window exactly.
constexpr int kScreenHeight = 1080;
// Mouse axes: engine screen units of movement per axis unit.
constexpr float kMouseAxisUnits = 10;
} // namespace

PlayLoop::PlayLoop() = default;

PlayLoop::~PlayLoop() {
    detach();
}

bool PlayLoop::open(const WindowOptions& options, std::string& error) {
    return m_window.open(options, error);
}

bool PlayLoop::attach(Engine& engine, bool ownsScreen, std::string& error) {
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
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (m_renderer) m_renderer->setWindowSize(w, h);
    if (m_ownsScreen && m_engine) {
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
        break;
    default:
        break;
    }
}

bool PlayLoop::pollEvents() {
    const Vec2 window = m_renderer ? m_renderer->windowSize() : Vec2(1);
    const Vec2 toScreen =
        Vec2(std::max(Input::screenWidth(), 1), std::max(Input::screenHeight(), 1)) / window;
    Vec2 moved(0);
    SDL_Event e;
    for (;;) {
        const bool got = m_minimised && !m_closed ? SDL_WaitEvent(&e) == 1 : SDL_PollEvent(&e) == 1;
        if (!got) break;
        handle(e);
        if (m_feedInput) {
            feedInput(e, toScreen, window.y);
            if (e.type == SDL_MOUSEMOTION)
                moved +=
                    Vec2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel));
        }
        for (FrameHook* h : m_hooks)
            h->event(e);
    }
    if (m_feedInput && (moved.x != 0 || moved.y != 0))
        InputFeed::mouseAxes(moved.x * toScreen.x / kMouseAxisUnits,
                             moved.y * toScreen.y / kMouseAxisUnits);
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
    glBindFramebuffer(GL_FRAMEBUFFER, f.framebuffer());
    glViewport(0, 0, f.width(), f.height());
    for (FrameHook* h : m_hooks)
        h->afterDraw();
    int w = 1, h = 1;
    m_window.drawableSize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, f.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, f.width(), f.height(), 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_window.swap();
    ++m_shown;
    for (FrameHook* hk : m_hooks)
        hk->frameEnd();
    return pollEvents();
}

bool PlayLoop::screenshot(const std::string& path, std::string& error) const {
    if (!m_renderer || !m_renderer->frame().framebuffer()) {
        error = "no frame was drawn";
        return false;
    }
    return writePng(path, m_renderer->readFrame(), error);
}

} // namespace tether::render
