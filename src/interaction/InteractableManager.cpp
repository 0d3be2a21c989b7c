/*
 * Casts a ray from the player's camera each physics step and turns the result into a focus, a
 * message box state and a held pick-up. start() finds the camera, the UI and the inventory and
 * subscribes to the get button; from then on CheckFocus() passes each result to onHit() or
 * onMiss(). messageShown carries over between steps, so the box is shown and hidden on changes
 * rather than every step. A press of the button comes in separately and reads the heldPickup that
 * the last step left.
 */
#include "interaction/InteractableManager.h"

#include "interaction/I_Interactable.h"
#include "interaction/InteractableObject.h"
#include "interaction/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/gfx/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "player/PlayerCollection.h"

namespace tether {

void InteractableManager::start() {
    if (auto* camera = gameObject().getComponentInChildren<Camera>())
        viewPoint = &camera->transform();
    else
        Log::error("InteractableManager " + gameObject().path() + " has no camera below it");
    uiManager = Engine::current().findObjectOfType<UIManager>();
    collection = getComponent<PlayerCollection>();
    if (!uiManager) {
        Log::error("InteractableManager " + gameObject().path() + " finds no UIManager");
        return;
    }
    Button* get = uiManager->btnGet.get();
    if (!get) {
        Log::error("UIManager " + uiManager->gameObject().path() + " has no btnGet");
        return;
    }
    Ref<InteractableManager> self(this);
    get->onClick.addListener([self] {
        if (self) self->TakeHeldPickup();
    });
}

void InteractableManager::fixedUpdate() {
    CheckFocus();
}

void InteractableManager::CheckFocus() {
    Transform* view = viewPoint.get();
    if (!view) return;
    RaycastHit hit;
    if (Physics::raycast(view->position(), view->forward(), hit, kReach, mask))
        onHit(hit.collider->gameObject());
    else
        onMiss();
}

I_Interactable* InteractableManager::focusedInteractable() const {
    return dynamic_cast<I_Interactable*>(focused.get());
}

void InteractableManager::onHit(GameObject& hitObject) {
    I_Interactable* found = findInteractable(hitObject);
    // A collider on the mask without an interactable (a plain Door) is
    // nothing to act on: it counts as looking at nothing.
    if (!found) {
        onMiss();
        return;
    }
    // A cross-cast from the interface to the component side of the same object, which is what the
    // Ref holds; focusedInteractable() casts back.
    focused = dynamic_cast<Component*>(found);
    auto* pickUp = dynamic_cast<InteractableObject*>(found);
    // Worked out again on each hit, so a change of the item's flag takes effect at the next step.
    heldPickup = pickUp && pickUp->isGetable() ? pickUp : nullptr;
    // When the ray goes straight from one interactable to a second without a miss, the focus moves
    // on but the first one's message and button stay; the next miss then calls HideMessage() on
    // the second.
    if (messageShown) return;
    found->ShowMessage(uiManager.get());
    found->ButtonClick(uiManager.get());
    messageShown = true;
}

void InteractableManager::onMiss() {
    heldPickup = nullptr;
    bool wasShown = messageShown;
    messageShown = false;
    // Steps that keep missing stop here, so HideMessage() is not repeated while nothing is in
    // view. The focused reference keeps its value after a miss.
    if (!wasShown) return;
    if (I_Interactable* last = focusedInteractable()) last->HideMessage(uiManager.get());
}

Ref<GameObject> InteractableManager::objectOf(Component* c) {
    return c ? Ref<GameObject>(&c->gameObject()) : Ref<GameObject>();
}

void InteractableManager::TakeHeldPickup() {
    InteractableObject* pickUp = heldPickup.get();
    // The button may be pressed while nothing is held.
    if (!pickUp || !collection) return;
    collection->AddItem(pickUp->Details);
}

void InteractableManager::reflect(TypeBuilder<InteractableManager>& t) {
    // No operations: the take runs only from the get button it subscribes to.
    // The focus state is readable for QA and scenarios, never writable.
    t.field("mask", &InteractableManager::mask)
        .computed<bool>("messageShown", [](InteractableManager& m) { return m.messageShown; })
        .computed<Ref<GameObject>>(
            "focused", [](InteractableManager& m) { return m.objectOf(m.focused.get()); })
        .computed<Ref<GameObject>>(
            "heldPickup", [](InteractableManager& m) { return m.objectOf(m.heldPickup.get()); });
}

} // namespace tether
