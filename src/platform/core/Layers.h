#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tether {

/// Bit set of layers, one bit per layer index (0..31).
struct LayerMask {
    uint32_t bits = 0xFFFFFFFFu;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

/// The project's named layers and tags (content/build.json adds to them).
class Layers {
  public:
    /// Index of a named layer, or -1.
    static int nameToLayer(std::string_view name);
    /// Name of a layer index, or "" when it has none.
    static std::string layerToName(int layer);
    /// Mask of the named layers; unknown names are skipped.
    static LayerMask mask(const std::vector<std::string>& names);
    static void define(int index, std::string name);
    static void resetToDefaults();

    static bool isTag(std::string_view tag);
    static void defineTag(std::string tag);
    static const std::vector<std::string>& tags();
};

} // namespace tether
