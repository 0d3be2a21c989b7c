#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/reflect/SceneEvent.h"

namespace tether {

template <class T>
class TypeBuilder;

/// Relays a contact to a designer-wired list: at once for a collider of the
/// chosen tag, or `duration` seconds after any contact at all.
class TaskAction : public Component {
  public:
    /// Tag of the collider that fires the list when no delay is used.
    std::string tagDetection;
    /// Fire after `duration` seconds for any contact, whatever its tag.
    bool Usedelay = false;
    float duration = 0; // seconds
    SceneEvent OnComplete;

    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

    void CallOnComplete();

    static void reflect(TypeBuilder<TaskAction>& t);

  private:
    void contact(const GameObject& other);
};

} // namespace tether
