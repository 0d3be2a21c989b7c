#pragma once
#include <string>

namespace tether {

/// Reads a PNG file's size from its header. False with a short `error`
/// ("cannot be read", "is not a PNG file") otherwise.
bool readPngSize(const std::string& path, int& width, int& height, std::string& error);

} // namespace tether
