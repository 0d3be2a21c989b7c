#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tether::render {

/// An image as 8-bit RGBA rows, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

/// Reads a PNG (or any format the image library knows); false with the reason.
bool readImage(const std::string& path, Pixels& out, std::string& error);
/// Writes a PNG; false with the reason.
bool writePng(const std::string& path, const Pixels& image, std::string& error);

} // namespace tether::render
