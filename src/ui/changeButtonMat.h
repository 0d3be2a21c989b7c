#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace tether {

template <class T>
class TypeBuilder;
class MeshRenderer;

/// Recolours its object's own material instance on request.
class changeButtonMat : public Component {
  public:
    Color _Color;

    /// Sets the renderer's own material colour to `_Color`; nothing without
    /// a mesh renderer.
    void ChangeMat();
    void start() override;

    static void reflect(TypeBuilder<changeButtonMat>& t);

  private:
    Ref<MeshRenderer> buttonRenderer;
};

} // namespace tether
