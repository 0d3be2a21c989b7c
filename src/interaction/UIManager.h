#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace tether {

template <class T>
class TypeBuilder;
class InteractableUI;
class Button;
class btnClicker;

/// The scene's one holder of the message box and the get button; every
/// interactable operation receives it.
class UIManager : public Component {
  public:
    /// The message box every interactable writes to.
    Ref<InteractableUI> messageBox;
    /// The get button; the focus attaches its take callback to it.
    Ref<Button> btnGet;

    static void reflect(TypeBuilder<UIManager>& t);
};

/// The manager's message box, or null (logged) when there is no manager or
/// it has no box.
InteractableUI* messageBoxOf(UIManager* manager);
/// The message box's shared button, or null (logged) when it is missing.
btnClicker* messageButtonOf(UIManager* manager);

} // namespace tether
