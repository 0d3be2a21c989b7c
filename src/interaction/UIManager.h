#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace tether {

template <class T>
class TypeBuilder;
class InteractableUI;
class Button;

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

} // namespace tether
