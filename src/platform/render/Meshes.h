#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx/MeshRenderer.h"

namespace tether::render {

/// A shape's triangles: position and normal per vertex (6 floats). The
/// renderer draws both sides, so the winding does not matter.
struct MeshData {
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
};

MeshData buildShape(PrimitiveShape shape);

} // namespace tether::render
