#pragma once
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace tether {

template <class T>
class TypeBuilder;

class InteractableObject;
class PlayerCollection;
class UIManager;
class I_Interactable;

/// The focus ray, on the player: each physics step a 5-unit ray from the
/// camera finds the interactable in view. The first hit after a miss shows
/// its message and arms the box's button; the next miss hides the message
/// of the interactable hit last. A hit on a collider that carries no
/// interactable (a plain Door) counts as a miss.
///
/// A pick-up is held while the ray rests on it and its item can be taken; a
/// miss, or a hit on anything else, lets go of it. The get button adds the
/// held pick-up's item to the inventory, once per press.
class InteractableManager : public Component {
  public:
    /// Layers the focus ray can hit.
    LayerMask mask;

    void start() override;
    void fixedUpdate() override;

    /// The get button's callback: adds the held pick-up's item to the inventory.
    void TakeHeldPickup();

    static void reflect(TypeBuilder<InteractableManager>& t);

    static constexpr float kReach = 5.0f;

  private:
    void CheckFocus();
    void onHit(GameObject& hitObject);
    void onMiss();
    I_Interactable* focusedInteractable() const;
    static Ref<GameObject> objectOf(Component* c);

    Ref<Transform> viewPoint;
    Ref<UIManager> uiManager;
    /// The focused pick-up while the player looks at a takeable one.
    Ref<InteractableObject> heldPickup;
    Ref<PlayerCollection> collection;
    bool messageShown = false;
    /// The interactable found on the last ray hit, as its component.
    Ref<Component> focused;
};

} // namespace tether
