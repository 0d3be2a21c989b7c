#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/System.h"
#include "platform/render/FrameStats.h"
#include "platform/render/Images.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/WorldRenderer.h"

namespace tether {
class Camera;
class Canvas;
class Engine;
class GameObject;
class RenderTexture;
} // namespace tether

namespace tether::render {

/// The engine's render phase in a window: every camera with a render
/// texture draws into it, then the screen's camera and the canvases draw
/// into the frame, which stays readable (screenshots) until the next frame.
/// Needs a current GL context for its whole life.
class Renderer : public System, private UiRenderer::TextureSource {
  public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;

    /// False with the reason when the GPU refused a shader.
    bool ok(std::string& error) const;
    /// The window's drawable size in pixels; the frame is made that big.
    void setWindowSize(int width, int height);
    Vec2 windowSize() const { return m_windowSize; }

    /// Phase 10.
    void render() override;
    /// Draws the frame as the engine stands now (also what render() does).
    void drawFrame();

    const FrameStats& stats() const { return m_stats; }
    const RenderTarget& frame() const { return m_frame; }
    /// The last frame drawn, top row first.
    Pixels readFrame() const;
    /// Finds what the frame draws (drawFrame does this first); public so
    /// that its cost can be measured alone.
    void gather();

  private:
    GLuint textureOf(const RenderTexture* texture) const override;

    Engine& m_engine;
    WorldRenderer m_world;
    UiRenderer m_ui;
    RenderTarget m_frame;
    Vec2 m_windowSize{1280, 720};
    FrameStats m_stats;

    // Gathered each frame; kept so steady frames allocate nothing.
    const WorldLists* m_drawn = &m_lists; // the engine's lists, or m_lists
    WorldLists m_lists;                   // those less objects queued for destruction
    std::vector<Camera*> m_cameras;
    std::vector<Canvas*> m_canvases;
    std::map<const RenderTexture*, std::unique_ptr<RenderTarget>> m_textures;
};

} // namespace tether::render
