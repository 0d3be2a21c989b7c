#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/FrameStats.h"
#include "platform/render/Gl.h"
#include "platform/render/TextCache.h"

namespace tether {
class Canvas;
class GameObject;
class RenderTexture;
class Sprite;
} // namespace tether

namespace tether::render {

/// Draws canvases over the world: images, raw images and text in
/// hierarchy order, canvases by sorting order, everything laid out on the
/// engine's screen and scaled to the window.
class UiRenderer {
  public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool ok(std::string& error) const;
    /// Where raw images find the textures cameras drew into.
    class TextureSource {
      public:
        virtual ~TextureSource() = default;
        /// The GL texture of a render texture; 0 when no camera drew it.
        virtual GLuint textureOf(const RenderTexture* texture) const = 0;
    };
    /// `scale` turns engine screen pixels into window pixels.
    void draw(const std::vector<Canvas*>& canvases, Vec2 windowSize, Vec2 scale,
              const TextureSource& textures, FrameStats& stats);

  private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct Batch {
        GLuint texture;
        GLsizei first, count;
    };
    void begin(Vec2 windowSize, Vec2 scale);
    void end(FrameStats& stats);
    void walk(GameObject& o, float alpha, const TextureSource& textures);
    /// Draws the graphics on one object; `rtTexture` for a raw image.
    void drawGraphics(GameObject& o, float alpha, GLuint rtTexture);
    void quad(GLuint texture, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, const Color& c);
    GLuint spriteTexture(const Sprite* sprite);

    std::string m_error;
    GLuint m_program = 0, m_vao = 0, m_buffer = 0, m_white = 0, m_black = 0;
    GLint m_uScreen = -1, m_uTexture = -1;
    size_t m_capacity = 0;
    Vec2 m_window{1}, m_scale{1};
    std::vector<Vertex> m_vertices;
    std::vector<Batch> m_batches;
    TextCache m_text;
    struct SpriteEntry {
        GLuint texture = 0;
        int width = 0, height = 0;
    };
    std::unordered_map<const Sprite*, SpriteEntry> m_sprites;
};

} // namespace tether::render
