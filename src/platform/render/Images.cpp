/*
 * Moves pictures between disk and memory through stb, four bytes to a pixel both ways, with the
 * reason for a failure left in `error`.
 */
#include "platform/render/Images.h"

#include <cstring>

// Debian's libstb ships the implementations prebuilt.
#include <stb_image.h>
#include <stb_image_write.h>

namespace tether::render {

bool readImage(const std::string& path, Pixels& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb convert to RGBA whatever the file holds; `channels` reports the file's
    // own count, so the size below must not use it.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = why ? why : "unreadable";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

bool writePng(const std::string& path, const Pixels& image, std::string& error) {
    // stb gets a bare pointer and trusts the sizes, so a buffer of another length would be read
    // past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = "no picture to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace tether::render
