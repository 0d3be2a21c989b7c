#pragma once
#include "platform/render/Gl.h"

namespace tether::render {

/// An off-screen picture with a depth buffer: the frame before it goes to the
/// window, or a camera's render texture.
class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// (Re)makes the buffers when the size changed; sizes below 1 become 1.
    void resize(int width, int height);
    void bind() const;
    GLuint texture() const { return m_color; }
    GLuint framebuffer() const { return m_fbo; }
    int width() const { return m_width; }
    int height() const { return m_height; }

  private:
    void release();
    GLuint m_fbo = 0, m_color = 0, m_depth = 0;
    int m_width = 0, m_height = 0;
};

} // namespace tether::render
