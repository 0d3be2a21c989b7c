#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;
class Material;

/// Unit-sized shapes about the object's origin: box, sphere and quad 1 wide,
/// capsule and cylinder 2 tall and 1 wide (upright), plane 10 x 10 facing up,
/// quad facing -z (towards a camera looking along +z).
enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane, Quad };

/// Draws a primitive shape in a material's colour. The colour comes from the
/// shared `sharedMaterial` asset when one is named, else from `color`. Code
/// that recolours one object asks for its own material instance
/// (`setInstanceColor`): from then on that object draws in its own `color`,
/// and changes to the shared material no longer reach it.
class MeshRenderer : public Component {
  public:
    PrimitiveShape shape = PrimitiveShape::Box;
    Color color; // the renderer's own colour: drawn without a shared material or with an instance
    Material* sharedMaterial = nullptr; // optional shared asset

    Color sharedColor() const;
    /// The colour drawn: its own `color` once it has an instance, else the shared.
    Color materialColor() const { return m_instance ? color : sharedColor(); }
    bool hasInstance() const { return m_instance; }
    /// Gives this object its own material (a copy of the shared one) in `c`;
    /// `color` reads it from then on.
    void setInstanceColor(const Color& c) {
        m_instance = true;
        color = c;
    }

    static void reflect(TypeBuilder<MeshRenderer>& t);

    /// Listed for the window's frame while enabled on an active object.
    void onEnable() override;
    void onDisable() override;

  private:
    friend class Drawables;
    int32_t m_drawSlot = -1; // place in the engine's Drawables
    bool m_instance = false;
};

} // namespace tether
