/*
 * Gets a PNG's pixel size from its first 24 bytes, without decoding the picture.
 */
#include "platform/gfx/ImageFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace tether {

namespace {
// PNG stores numbers high byte first. Each byte is widened before its shift, so one of 0x80 or
// more cannot run into an int's sign bit.
uint32_t be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
} // namespace

bool readPngSize(const std::string& path, int& width, int& height, std::string& error) {
    width = height = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    // The signature, then the IHDR chunk: length, "IHDR", width, height.
    unsigned char head[24];
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A file shorter than 24 bytes fails here, before the unfilled part of `head` is compared.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) ||
        std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        error = "is not a PNG file";
        return false;
    }
    const uint32_t w = be32(head + 16), h = be32(head + 20);
    // Checked while still unsigned, so the casts to int below cannot overflow.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        error = "is a PNG file of an unusable size";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace tether
