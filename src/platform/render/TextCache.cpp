/*
 * Rasterises strings on the CPU and keeps each result as a GL texture, keyed by the address of its
 * Text component. picture() returns the stored texture while string, size, wrap and alignment
 * match, and otherwise draws anew with a font from font(), which keeps one open font per pixel
 * size. Each call marks its entry as used, and sweep() drops the unmarked ones, so sweep() belongs
 * once after all of a frame's picture() calls. Creation, upload and deletion of textures need a
 * current GL context.
 */
#include "platform/render/TextCache.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace tether::render {

namespace {
// Tried in this order, after the file named by TETHER_FONT.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};
} // namespace

TextCache::TextCache() {
    // Counted by SDL_ttf: each cache holds the library open for itself.
    m_ready = TTF_Init() == 0;
    if (!m_ready) Log::error(std::string("Text cannot be drawn: ") + TTF_GetError());
}

// Fonts have to be closed before TTF_Quit(), which may shut down the library they belong to.
TextCache::~TextCache() {
    for (auto& [text, e] : m_entries)
        if (e.picture.texture) glDeleteTextures(1, &e.picture.texture);
    for (auto& [size, f] : m_fonts)
        if (f) TTF_CloseFont(f);
    if (m_ready) TTF_Quit();
}

// A size that finds no font is stored as null too, so the files are not tried again each frame.
TTF_Font* TextCache::font(int pixelSize) {
    auto it = m_fonts.find(pixelSize);
    if (it != m_fonts.end()) return it->second;
    TTF_Font* f = nullptr;
    const char* env = std::getenv("TETHER_FONT");
    if (env && *env) f = TTF_OpenFont(env, pixelSize);
    for (const char* file : kFontFiles)
        if (!f) f = TTF_OpenFont(file, pixelSize);
    // One message covers all sizes; without the flag each new size would log again.
    if (!f && !m_reported) {
        m_reported = true;
        Log::error("Text cannot be drawn: no DejaVu Sans font (install fonts-dejavu-core)");
    }
    m_fonts[pixelSize] = f;
    return f;
}

// The pointer leads into the map entry: it survives later insertions, but not the sweep() that
// erases the entry. Empty text returns before the map is touched, so a Text that was emptied loses
// its old texture at a coming sweep.
const TextCache::Picture* TextCache::picture(const Text& text, int pixelSize, int wrapWidth,
                                             int align) {
    if (!m_ready || text.text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    Entry& e = m_entries[&text];
    // Marked ahead of the cache test, since a hit must keep its entry through the next sweep as
    // well.
    e.used = true;
    if (e.picture.texture && e.size == pixelSize && e.wrap == wrapWidth && e.align == align &&
        e.text == text.text)
        return &e.picture;
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    e.text = text.text;
    e.size = pixelSize;
    e.wrap = wrapWidth;
    e.align = align;
    // The alignment is a setting of the font, and texts of one size share that font, so it is set
    // before each drawing.
    TTF_SetFontWrappedAlign(f, align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                               : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                            : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* drawn =
        TTF_RenderUTF8_Blended_Wrapped(f, e.text.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!drawn) return nullptr;
    // RGBA32 means the bytes R, G, B, A in memory on either endianness, which is what GL_RGBA with
    // GL_UNSIGNED_BYTE reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return nullptr;
    // A changed text keeps its texture name; glTexImage2D below gives it new storage of the new
    // size.
    if (!e.picture.texture) glGenTextures(1, &e.picture.texture);
    glBindTexture(GL_TEXTURE_2D, e.picture.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are whole pixels of 4 bytes, so the pitch is the width unless the
    // surface pads them.
    std::vector<uint8_t> rows;
    const uint8_t* data = static_cast<const uint8_t*>(rgba->pixels);
    if (rgba->pitch != rgba->w * 4) {
        rows.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
        for (int y = 0; y < rgba->h; ++y)
            std::copy_n(data + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                        static_cast<size_t>(rgba->w) * 4,
                        rows.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4);
        data = rows.data();
    }
    // `data` may still point into the surface, so the surface is freed only after this upload.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.picture.width = rgba->w;
    e.picture.height = rgba->h;
    SDL_FreeSurface(rgba);
    return &e.picture;
}

// Clears the marks of the entries it keeps, so an entry lives on only if picture() asks for it
// again before the next call.
void TextCache::sweep() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!it->second.used) {
            if (it->second.picture.texture) glDeleteTextures(1, &it->second.picture.texture);
            it = m_entries.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace tether::render
