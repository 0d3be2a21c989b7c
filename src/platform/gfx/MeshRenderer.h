#pragma once
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;
class Material;

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane };

/// Draws a primitive shape in a material's colour. The colour comes from the
/// shared `sharedMaterial` asset when one is named, else from `color`. Code
/// that recolours one object asks for its own material instance
/// (`setInstanceColor`): from then on that object keeps its own colour, and
/// changes to the shared material no longer reach it.
class MeshRenderer : public Component {
  public:
    PrimitiveShape shape = PrimitiveShape::Box;
    Color color;                        // the renderer's colour without a shared material
    Material* sharedMaterial = nullptr; // optional shared asset

    Color sharedColor() const;
    /// The colour drawn: the instance's, once there is one, else the shared.
    Color materialColor() const { return m_instance ? *m_instance : sharedColor(); }
    bool hasInstance() const { return m_instance.has_value(); }
    /// Gives this object its own material (a copy of the shared one) in `c`.
    void setInstanceColor(const Color& c) { m_instance = c; }

    static void reflect(TypeBuilder<MeshRenderer>& t);

  private:
    std::optional<Color> m_instance;
};

} // namespace tether
