#pragma once
#include <string>

#include "interaction/I_Interactable.h"
#include "platform/core/Component.h"
#include "player/Item.h"

namespace tether {

/// A simple pick-up: carries an item record; the blue hand hides it. It shows
/// nothing in the message box and arms nothing.
class InteractableObject : public Component, public I_Interactable {
  public:
    Item* Details = nullptr;
    /// Only the contract's write changes it.
    bool isActionComplete = false;

    /// The item's flag at the moment of asking (false without an item).
    bool isGetable() const { return Details && Details->isGetable; }
    /// Always "InteractableObject".
    std::string typeName() const { return "InteractableObject"; }
    Item* GetItem() const { return Details; }

    void start() override;

    bool getIsActionComplete() const override { return isActionComplete; }
    void setIsActionComplete(bool value) override { isActionComplete = value; }
    /// Hides the pick-up (deactivates its object); completion does not change.
    void DoAnimation() override;
    void ShowMessage(UIManager*) override {}
    void HideMessage(UIManager*) override {}
    void ButtonClick(UIManager*) override {}

    static void reflect(TypeBuilder<InteractableObject>& t);
};

} // namespace tether
