#pragma once
#include <string>

#include "interaction/Applicables.h"
#include "interaction/I_Interactable.h"
#include "platform/reflect/SceneEvent.h"

namespace tether {

template <class T>
class TypeBuilder;

/// Anything takeable that others react to: a door key, the blue hand in the
/// market, the husk body. Taken through the message box's button or by the
/// blue hand; taking it fires `OnComplete`, then `OnCompleteNotSave`.
class Key : public Applicables, public I_Interactable {
  public:
    /// Fired first when taken; absent until the scene or
    /// `CheckEventIntialization()` creates it.
    SceneEvent OnComplete;
    SceneEvent OnCompleteNotSave;
    std::string msg = "Get the key";
    bool isActionComplete = false;

    /// Gives the key an empty `OnComplete` when it has none; subscribers call
    /// it before adding themselves.
    void CheckEventIntialization();
    /// Fires `OnComplete` alone; the key stays as it is.
    void CallOnComplete();

    bool getIsActionComplete() const override { return isActionComplete; }
    void setIsActionComplete(bool value) override { isActionComplete = value; }
    /// Marks the key taken and fires both lists, every time it is called.
    void DoAnimation() override;
    /// Shows `msg`, taken or not.
    void ShowMessage(UIManager* manager) override;
    void HideMessage(UIManager* manager) override;
    /// Clears the box button's run-time callbacks, then arms it to take this
    /// key unless it is taken already.
    void ButtonClick(UIManager* manage) override;

    static void reflect(TypeBuilder<Key>& t);
};

} // namespace tether
