#pragma once
#include <string>

namespace tether {

/// The folder holding build.json, scenes/ and assets/: $TETHER_CONTENT when
/// set, else the source tree's content/ folder.
std::string contentRoot();

} // namespace tether
