/*
 * Finds the object's MeshRenderer in start() and applies _Color to it whenever ChangeMat() is
 * called.
 */
#include "ui/changeButtonMat.h"

#include "platform/core/GameObject.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void changeButtonMat::start() {
    // This replaces a renderer loaded through the reflected field, leaving the reference empty if
    // the object has none.
    buttonRenderer = getComponent<MeshRenderer>();
}

void changeButtonMat::ChangeMat() {
    if (buttonRenderer) buttonRenderer->setInstanceColor(_Color);
}

void changeButtonMat::reflect(TypeBuilder<changeButtonMat>& t) {
    t.field("_Color", &changeButtonMat::_Color)
        .field("buttonRenderer", &changeButtonMat::buttonRenderer)
        .method("ChangeMat", &changeButtonMat::ChangeMat);
}

} // namespace tether
