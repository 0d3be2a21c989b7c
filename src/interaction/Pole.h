#pragma once
#include <functional>
#include <vector>

#include "interaction/I_Interactable.h"
#include "platform/core/Component.h"
#include "platform/reflect/SceneEvent.h"

namespace tether {

template <class T>
class TypeBuilder;

/// A pole the player walks past: each time the player enters its trigger
/// volume it completes, calls its subscribers in order, then fires
/// `_OnEventComplete`. It shows nothing and arms nothing.
class Pole : public Component, public I_Interactable {
  public:
    SceneEvent _OnEventComplete;
    bool isActionComplete = false;

    /// Adds a run-time subscriber; the returned id removes it again.
    int Subscribe(std::function<void()> callback);
    void Unsubscribe(int id);

    void onTriggerEnter(Collider& other) override;

    bool getIsActionComplete() const override { return isActionComplete; }
    void setIsActionComplete(bool value) override { isActionComplete = value; }
    void DoAnimation() override {}
    void ShowMessage(UIManager*) override {}
    void HideMessage(UIManager*) override {}
    void ButtonClick(UIManager*) override {}

    static void reflect(TypeBuilder<Pole>& t);

  private:
    struct Subscriber {
        int id;
        std::function<void()> callback;
    };
    std::vector<Subscriber> OnComplete;
    int m_nextId = 1;
};

} // namespace tether
