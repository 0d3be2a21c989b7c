/*
 * Keeps one process-wide table of 32 layer slots and a list of tags, which the static functions
 * read and change. The table fills itself with the defaults on first use, so no setup call is
 * needed. Later definitions add to or overwrite these until a reset drops them.
 */
#include "platform/core/Layers.h"

#include <algorithm>
#include <array>

namespace tether {

namespace {
struct Table {
    std::array<std::string, 32> layers;
    std::vector<std::string> tags;
    Table() { reset(); }
    void reset() {
        layers = {};
        layers[0] = "Default";
        layers[1] = "TransparentFX";
        layers[2] = "Ignore Raycast";
        layers[4] = "Water";
        layers[5] = "UI";
        layers[8] = "Interactable";
        tags = {"Untagged", "Respawn",        "Finish", "EditorOnly", "MainCamera",
                "Player",   "GameController", "ground", "RopeBander"};
    }
};
Table& table() {
    static Table t;
    return t;
}
} // namespace

int Layers::nameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // of them, slot 3 by default.
    if (name.empty()) return -1;
    auto& l = table().layers;
    for (int i = 0; i < 32; ++i)
        if (l[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::layerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return table().layers[static_cast<size_t>(layer)];
}

LayerMask Layers::mask(const std::vector<std::string>& names) {
    // Starts from 0 because a default LayerMask has every bit set. With the defaults, "Water" and
    // "UI" give bits 4 and 5, or 0x30.
    LayerMask m{0};
    for (auto& n : names)
        if (int l = nameToLayer(n); l >= 0) m.bits |= 1u << l;
    return m;
}

// Replaces any name the slot had; an index outside 0..31 is ignored.
void Layers::define(int index, std::string name) {
    if (index >= 0 && index < 32) table().layers[static_cast<size_t>(index)] = std::move(name);
}

void Layers::resetToDefaults() {
    table().reset();
}

bool Layers::isTag(std::string_view tag) {
    auto& t = table().tags;
    return std::find(t.begin(), t.end(), tag) != t.end();
}

void Layers::defineTag(std::string tag) {
    if (!isTag(tag)) table().tags.push_back(std::move(tag));
}

const std::vector<std::string>& Layers::tags() {
    return table().tags;
}

} // namespace tether
