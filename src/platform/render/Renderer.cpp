#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Drawables.h"
#include "platform/gfx/Light.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/gfx/RenderAssets.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/spline/SplineRenderer.h"
#include "platform/ui/Canvas.h"

namespace tether::render {

Renderer::Renderer(Engine& engine) : m_engine(engine) {}

Renderer::~Renderer() = default;

bool Renderer::ok(std::string& error) const {
    return m_world.ok(error) && m_ui.ok(error);
}

void Renderer::setWindowSize(int width, int height) {
    m_windowSize = Vec2(std::max(width, 1), std::max(height, 1));
}

void Renderer::render() {
    drawFrame();
}

namespace {

template <class T>
void copyUnqueued(const std::vector<T*>& from, std::vector<T*>& to) {
    to.clear();
    for (T* c : from)
        if (!c->gameObject().destroyQueuedInHierarchy()) to.push_back(c);
}

} // namespace

// The components that draw are listed while enabled on an active object, so
// the frame visits them and no other object. Objects queued for destruction
// (and what is under them) are still listed until the end of the frame: they
// are left out, looked for only in the frames where one can be queued.
void Renderer::gather() {
    Drawables& drawables = Drawables::of(m_engine);
    const bool queued = m_engine.destructionDue();
    m_drawn = &drawables.lists();
    if (queued) {
        copyUnqueued(m_drawn->meshes, m_lists.meshes);
        copyUnqueued(m_drawn->lines, m_lists.lines);
        copyUnqueued(m_drawn->splines, m_lists.splines);
        copyUnqueued(m_drawn->lights, m_lists.lights);
        m_drawn = &m_lists;
    }
    m_cameras.clear();
    for (Camera* cam : drawables.cameras())
        if (!queued || !cam->gameObject().destroyQueuedInHierarchy()) m_cameras.push_back(cam);
    m_canvases.clear();
    for (Canvas* canvas : drawables.canvases()) {
        const GameObject& o = canvas->gameObject();
        if (queued && o.destroyQueuedInHierarchy()) continue;
        // Nested canvases draw as part of the canvas at the top.
        if (Canvas::rootOf(o) == canvas) m_canvases.push_back(canvas);
    }
    // A stable sort that allocates nothing (std::stable_sort takes a buffer):
    // canvases of one order keep their hierarchy order. There are few.
    for (size_t i = 1; i < m_canvases.size(); ++i)
        for (size_t k = i; k > 0 && m_canvases[k - 1]->sortingOrder > m_canvases[k]->sortingOrder;
             --k)
            std::swap(m_canvases[k - 1], m_canvases[k]);
}

GLuint Renderer::textureOf(const RenderTexture* texture) const {
    auto it = m_textures.find(texture);
    return it == m_textures.end() ? 0 : it->second->texture();
}

void Renderer::drawFrame() {
    m_stats = FrameStats{};
    gather();
    const auto* scenes = m_engine.findService<SceneManager>();
    const EnvironmentSettings environment = scenes ? scenes->environment() : EnvironmentSettings{};

    // Previews first, so the screen's raw images show this frame's view.
    Camera* screen = nullptr;
    for (Camera* cam : m_cameras) {
        if (!cam->targetTexture) {
            if (!screen || (cam->gameObject().compareTag("MainCamera") &&
                            !screen->gameObject().compareTag("MainCamera")))
                screen = cam;
            continue;
        }
        auto& target = m_textures[cam->targetTexture];
        if (!target) target = std::make_unique<RenderTarget>();
        target->resize(cam->targetTexture->width, cam->targetTexture->height);
        target->bind();
        m_world.drawView(*cam,
                         static_cast<float>(target->width()) / static_cast<float>(target->height()),
                         *m_drawn, environment, false, m_stats);
    }

    m_frame.resize(static_cast<int>(m_windowSize.x), static_cast<int>(m_windowSize.y));
    m_frame.bind();
    m_stats.lights = 0;
    if (screen) {
        m_world.drawView(*screen, m_windowSize.x / m_windowSize.y, *m_drawn, environment, true,
                         m_stats);
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    const Vec2 screenSize(std::max(Input::screenWidth(), 1), std::max(Input::screenHeight(), 1));
    m_ui.draw(m_canvases, m_windowSize, m_windowSize / screenSize, *this, m_stats);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Pixels Renderer::readFrame() const {
    Pixels p;
    p.width = m_frame.width();
    p.height = m_frame.height();
    if (!m_frame.framebuffer()) return Pixels{};
    std::vector<uint8_t> bottomUp(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frame.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    p.rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(p.width) * 4;
    for (int y = 0; y < p.height; ++y)
        std::copy_n(bottomUp.data() + static_cast<size_t>(p.height - 1 - y) * row, row,
                    p.rgba.data() + static_cast<size_t>(y) * row);
    // The frame is opaque whatever alpha the drawing left behind.
    for (size_t i = 3; i < p.rgba.size(); i += 4)
        p.rgba[i] = 255;
    return p;
}

} // namespace tether::render
