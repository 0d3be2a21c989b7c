#pragma once
#include <string>
#include <string_view>

namespace tether {

/// The folder holding build.json, scenes/ and assets/: $TETHER_CONTENT when
/// set, else the source tree's content/ folder.
std::string contentRoot();

/// True for a file named relative to the content folder ("audio/drone.ogg"):
/// no absolute path, no "." or ".." part, no backslash, nothing empty.
bool isContentPath(std::string_view file);

/// The full path of a content-relative file (check it with isContentPath).
std::string contentFile(std::string_view file);

} // namespace tether
