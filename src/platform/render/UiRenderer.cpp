/*
 * Turns canvas trees into textured quads and draws them in as few calls as paint order allows.
 * draw() runs begin(), then walk() down each canvas, then end(). On the way walk() carries the
 * group alpha and drawGraphics() turns an object's graphics into quad() calls, which only append
 * to the vertex and batch lists; GL draws nothing until end() uploads and submits them. The order
 * of appending is therefore the order of painting, and the textures named in batches must live
 * until end() is done.
 */
#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/gfx/RenderAssets.h"
#include "platform/render/Images.h"
#include "platform/render/Shaders.h"
#include "platform/scene/ContentRoot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tether::render {

namespace {

// Multiplies channel by channel: white changes nothing, and two alphas of 0.5 give 0.25.
Color tinted(Color c, const Color& by) {
    return Color{c.r * by.r, c.g * by.g, c.b * by.b, c.a * by.a};
}

// Expects rows of w * 4 bytes without padding, top or bottom first as the caller likes; the quad's
// texture coordinates settle which way is up. The caller owns the texture.
GLuint makeTexture(int w, int h, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minifying filter reads mipmaps. None are made here, so without this line the
    // texture would be incomplete and would not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

} // namespace

UiRenderer::UiRenderer() {
    m_program = buildProgram(kUiVertex, kUiFragment, m_error);
    // The other handles stay 0 after a failed build, which the destructor's tests rely on; ok()
    // then hands out m_error.
    if (!m_program) return;
    m_uScreen = glGetUniformLocation(m_program, "uScreen");
    m_uTexture = glGetUniformLocation(m_program, "uTexture");
    glGenVertexArrays(1, &m_vao);
    // The vertex array remembers the layout and the buffer each attribute reads, so end() only has
    // to bind it. The attributes take the buffer bound at the time of the call, hence the buffer
    // is bound first. A vertex is 8 floats: position at byte 0, texture coordinates at 8, colour
    // at 16, stride 32.
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    // Stands in wherever a widget has no texture of its own, so plain rectangles go through the
    // same shader and show just their colour.
    const uint8_t white[4] = {255, 255, 255, 255};
    m_white = makeTexture(1, 1, white);
    const uint8_t black[4] = {0, 0, 0, 255};
    m_black = makeTexture(1, 1, black);
}

// Needs the GL context still current, also for m_text, whose own destructor deletes its textures
// after this body.
UiRenderer::~UiRenderer() {
    for (auto& [sprite, e] : m_sprites)
        if (e.texture) glDeleteTextures(1, &e.texture);
    if (m_white) glDeleteTextures(1, &m_white);
    if (m_black) glDeleteTextures(1, &m_black);
    if (m_buffer) glDeleteBuffers(1, &m_buffer);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_program) glDeleteProgram(m_program);
}

bool UiRenderer::ok(std::string& error) const {
    if (m_program) return true;
    error = m_error;
    return false;
}

void UiRenderer::draw(const std::vector<Canvas*>& canvases, Vec2 windowSize, Vec2 scale,
                      const TextureSource& textures, FrameStats& stats) {
    begin(windowSize, scale);
    for (Canvas* c : canvases)
        walk(c->gameObject(), 1.f, textures);
    end(stats);
}

// Paints a parent before its children, so children lie on top. `alpha` is a copy: a group fades
// its own subtree and leaves siblings alone. Under an alpha of 0.5, a group of 0.4 gives 0.2, or
// 0.4 if it ignores its parents. An inactive object or one queued for destruction ends the descent
// for everything below it.
void UiRenderer::walk(GameObject& o, float alpha, const TextureSource& textures) {
    if (!o.activeInHierarchy() || o.destroyQueued()) return;
    // Walked in place: a list of the groups would be made for every widget every frame.
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled())
            alpha = (g->ignoreParentGroups ? 1.f : alpha) * g->alpha;
    GLuint rt = 0;
    // A render texture no camera has drawn yet is empty, as a fresh one is: black.
    if (auto* raw = o.getComponent<RawImage>(); raw && raw->texture) {
        rt = textures.textureOf(raw->texture);
        if (!rt) rt = m_black;
    }
    drawGraphics(o, alpha, rt);
    for (Transform* child : o.transform().children())
        walk(child->gameObject(), alpha, textures);
}

// clear() keeps the vectors' memory, so frames of a similar size need no new allocation.
void UiRenderer::begin(Vec2 windowSize, Vec2 scale) {
    m_window = windowSize;
    m_scale = scale;
    m_vertices.clear();
    m_batches.clear();
}

// `lo` is the bottom left corner and `hi` the top right, in window pixels. Invisible or empty
// quads are dropped here, so callers may pass a fill of 0. Only the last batch can grow, because
// merging with an earlier one would change what covers what: textures A, A, B, A make three
// batches of 12, 6 and 6 vertices.
void UiRenderer::quad(GLuint texture, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, const Color& c) {
    if (c.a <= 0 || hi.x <= lo.x || hi.y <= lo.y) return;
    const auto first = static_cast<GLsizei>(m_vertices.size());
    const Vertex a{lo.x, lo.y, uvLo.x, uvLo.y, c.r, c.g, c.b, c.a};
    const Vertex b{hi.x, lo.y, uvHi.x, uvLo.y, c.r, c.g, c.b, c.a};
    const Vertex d{hi.x, hi.y, uvHi.x, uvHi.y, c.r, c.g, c.b, c.a};
    const Vertex e{lo.x, hi.y, uvLo.x, uvHi.y, c.r, c.g, c.b, c.a};
    // Two triangles sharing the diagonal from bottom left to top right.
    m_vertices.insert(m_vertices.end(), {a, b, d, a, d, e});
    // Neighbouring quads of one texture share a draw call.
    if (!m_batches.empty() && m_batches.back().texture == texture)
        m_batches.back().count += 6;
    else
        m_batches.push_back({texture, first, 6});
}

// The entry is inserted before the file is read, so a sprite that fails keeps texture 0 and is
// neither read nor logged again. Entries are keyed by address and stay until the renderer goes.
GLuint UiRenderer::spriteTexture(const Sprite* sprite) {
    if (!sprite) return m_white;
    auto [it, isNew] = m_sprites.try_emplace(sprite);
    if (isNew) {
        // An image that cannot be read is said once, then drawn as a plain
        // rectangle of the image's colour.
        Pixels pixels;
        std::string error;
        const std::string path = contentFile(sprite->file);
        if (sprite->file.empty())
            Log::error("Sprite " + sprite->assetName() +
                       " names no image file; drawn as a rectangle");
        else if (!isContentPath(sprite->file))
            Log::error("Sprite " + sprite->assetName() + ": " + sprite->file +
                       " is not a file under content/; drawn as a rectangle");
        else if (!readImage(path, pixels, error))
            Log::error("Sprite " + sprite->assetName() + ": cannot read " + sprite->file + " (" +
                       error + "); drawn as a rectangle");
        else
            it->second = {makeTexture(pixels.width, pixels.height, pixels.rgba.data()),
                          pixels.width, pixels.height};
    }
    return it->second.texture ? it->second.texture : m_white;
}

// Draws in component order, so a later graphic covers an earlier one on the same object. Alpha and
// the pressed colour are folded into one tint for all of them.
void UiRenderer::drawGraphics(GameObject& o, float alpha, GLuint rtTexture) {
    Graphic* any = nullptr;
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) any = g;
    // Objects that only group others leave here, before the cost of working out their rect.
    if (!any) return;

    // From engine pixels to window pixels: with a scale of 1.5, an edge at 100 lands at 150.
    const Rect r = RectTransform::screenRectOf(o);
    const Vec2 lo = r.min * m_scale, hi = r.max * m_scale;
    Color tint{1, 1, 1, alpha};
    if (auto* b = o.getComponent<Button>(); b && b->enabled() && b->isPressed())
        tint = tinted(tint, b->pressedColor);

    for (auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        const Color color = tinted(g->color, tint);
        if (auto* img = dynamic_cast<Image*>(g)) {
            // Filled from the left up to fillAmount.
            const float fill = std::clamp(img->fillAmount, 0.f, 1.f);
            // The fill cuts the picture and does not squeeze it: at 0.25 a rect 200 wide gives a
            // quad 50 wide that shows the left quarter of the texture.
            const GLuint tex = spriteTexture(img->sprite);
            // Image files are stored top row first.
            quad(tex, lo, Vec2(lo.x + (hi.x - lo.x) * fill, hi.y), Vec2(0, 1), Vec2(fill, 0),
                 color);
        } else if (dynamic_cast<RawImage*>(g)) {
            // A render texture is stored bottom row first, like the screen.
            quad(rtTexture ? rtTexture : m_white, lo, hi, Vec2(0, 0), Vec2(1, 1), color);
        } else if (auto* text = dynamic_cast<Text*>(g)) {
            // A rect shrunk to nothing (a panel scaled to 0 to hide it) shows
            // no text; wrapped at one pixel it would stand as a column of letters.
            if (hi.x <= lo.x || hi.y <= lo.y) continue;
            // The value counts along rows of three, left to right and top to bottom: 5 gives
            // column 2 and row 1, so right and middle.
            const int a = static_cast<int>(text->alignment);
            const int column = a % 3, row = a / 3;
            const bool wrap = text->horizontalOverflow == HorizontalWrapMode::Wrap;
            // Glyphs are drawn at their final window size and not stretched afterwards: font size
            // 20 at a scale of 1.5 is rendered at 30 pixels.
            const int px =
                static_cast<int>(std::lround(static_cast<float>(text->fontSize) * m_scale.y));
            // At least 1, because 0 tells the text cache not to wrap: a rect 0.6 pixels wide would
            // otherwise get one long line.
            const int wrapWidth = wrap ? std::max(1, static_cast<int>(hi.x - lo.x)) : 0;
            const TextCache::Picture* pic = m_text.picture(*text, px, wrapWidth, column);
            if (!pic) continue;
            const Vec2 size(static_cast<float>(pic->width), static_cast<float>(pic->height));
            // Centred text of width 80 in a rect from 100 to 300 starts at (400 - 80) / 2 = 160.
            // Text larger than its rect is not clipped and sticks out.
            const float x = column == 0   ? lo.x
                            : column == 1 ? (lo.x + hi.x - size.x) * 0.5f
                                          : hi.x - size.x;
            // The y axis points up, so the top row is placed by taking the text's height off the
            // upper edge.
            const float y = row == 0   ? hi.y - size.y
                            : row == 1 ? (lo.y + hi.y - size.y) * 0.5f
                                       : lo.y;
            // Whole pixels keep glyphs sharp.
            const Vec2 at(std::round(x), std::round(y));
            // The quad has the picture's own size, one texel to a pixel; v runs from 1 to 0
            // because the surface's first row is the top one.
            quad(pic->texture, at, at + size, Vec2(0, 1), Vec2(1, 0), color);
        }
    }
}

// The sweep comes before the early return so that a frame without quads still drops old text.
// Pictures in this frame's batches were marked by picture() during the walk, so their textures
// survive it.
void UiRenderer::end(FrameStats& stats) {
    m_text.sweep();
    if (m_vertices.empty()) return;
    // Paint order alone decides what is in front, whatever depth the world left behind.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target keeps its coverage: a quad of alpha 0.5 over an
    // opaque pixel gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_program);
    glUniform2f(m_uScreen, m_window.x, m_window.y);
    glUniform1i(m_uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const size_t bytes = m_vertices.size() * sizeof(Vertex);
    // The buffer never shrinks and at least doubles when it grows, so a slowly growing UI seldom
    // reallocates. A quad takes 6 * 32 = 192 bytes: if 100 quads filled a buffer of 19200, the
    // 101st makes it 38400.
    if (bytes > m_capacity) {
        m_capacity = std::max(bytes, m_capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_vertices.data());
    glBindVertexArray(m_vao);
    for (const Batch& b : m_batches) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.drawCalls;
    }
    // Counts quads, so a text is one widget however many letters it has, and dropped quads are
    // left out.
    stats.widgets += static_cast<int>(m_vertices.size() / 6);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace tether::render
