#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace tether {

template <class T>
class TypeBuilder;
class Text;
class btnClicker;
class Item;

/// The on-screen message box. Its panel carries a FadeInOut that brings the
/// box in and takes it out; its button is shared by every interactable.
class InteractableUI : public Component {
  public:
    Ref<Text> txtName;
    /// Interactables write their message here.
    Ref<Text> txtMsgDetail;
    /// Interactables add run-time callbacks to its `onClick`.
    Ref<btnClicker> btn;

    /// Brings the box in (the panel's show fade).
    void ShowMsg();
    /// Takes the box out (the panel's hide fade).
    void HideMsg();
    /// Title = the item's name, message = the item's message.
    void SetUIDetails(Item* _item);
    void SetUIDetails(std::string msg);

    static void reflect(TypeBuilder<InteractableUI>& t);
};

} // namespace tether
