#pragma once

namespace tether {

class GameObject;
class UIManager;

/// What the player acts on: the focus shows its message and arms the message
/// box's button while the player looks at it, and the blue hand performs its
/// action and holds on until the action reports complete. Implementers are
/// components that also derive from this interface; find one on an object
/// with `findInteractable`.
///
/// Operations in slot order: the completion flag read and write, the action,
/// then the three message-box operations.
class I_Interactable {
  public:
    virtual ~I_Interactable() = default;

    /// True once the object's action has finished (the `isActionComplete` field).
    virtual bool getIsActionComplete() const = 0;
    virtual void setIsActionComplete(bool value) = 0;
    /// Performs the object's action; may be called again once complete.
    virtual void DoAnimation() = 0;
    /// Shows the object's message in `manager`'s message box.
    virtual void ShowMessage(UIManager* manager) = 0;
    virtual void HideMessage(UIManager* manager) = 0;
    /// Arms the message box's button for this object, or leaves it alone.
    virtual void ButtonClick(UIManager* manage) = 0;
};

/// The first interactable among the object's components, or null.
I_Interactable* findInteractable(const GameObject& object);

} // namespace tether
