#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/render/Gl.h"

typedef struct _TTF_Font TTF_Font;

namespace tether {
class Text;
}

namespace tether::render {

/// Text turned into textures with SDL2_ttf (DejaVu Sans), one per Text
/// component, made again only when what it shows changes. Textures are
/// white with coverage in alpha; the UI tints them.
class TextCache {
  public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Picture {
        GLuint texture = 0;
        int width = 0; // pixels
        int height = 0;
    };
    /// The picture of `text` at `pixelSize`, wrapped at `wrapWidth` pixels
    /// (0: only at line breaks), lines aligned 0 left, 1 centre, 2 right.
    /// Null when there is nothing to draw (empty text, no font).
    const Picture* picture(const Text& text, int pixelSize, int wrapWidth, int align);
    /// Forgets textures not asked for since the last call.
    void sweep();

  private:
    struct Entry {
        std::string text;
        int size = 0, wrap = 0, align = 0;
        Picture picture;
        bool used = false;
    };
    TTF_Font* font(int pixelSize);
    bool m_ready = false;
    bool m_reported = false;
    std::map<int, TTF_Font*> m_fonts;
    std::unordered_map<const Text*, Entry> m_entries;
};

} // namespace tether::render
