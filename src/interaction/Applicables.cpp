/*
 * Moves keys and doors to the layer the focus ray looks for and then runs their own set-up.
 */
#include "interaction/Applicables.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

void putOnInteractableLayer(GameObject& object) {
    int layer = Layers::nameToLayer("Interactable");
    if (layer < 0) {
        Log::error("No layer named \"Interactable\": " + object.path() + " stays on its layer");
        return;
    }
    object.setLayer(layer);
}

void Applicables::start() {
    putOnInteractableLayer(gameObject());
    // Runs even when the layer was not found, because that case is only logged.
    Init();
}

void Applicables::reflect(TypeBuilder<Applicables>& t) {
    t.method("Init", &Applicables::Init);
}

} // namespace tether
