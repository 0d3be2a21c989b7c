#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace tether {

template <class T>
class TypeBuilder;
class TaskManager;

/// A trigger volume that restarts its manager's list when the player walks in.
class TaskManagerHolder : public Component {
  public:
    Ref<TaskManager> manager;

    void onTriggerEnter(Collider& other) override;

    static void reflect(TypeBuilder<TaskManagerHolder>& t);
};

} // namespace tether
