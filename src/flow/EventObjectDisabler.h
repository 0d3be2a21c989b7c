#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/SceneEvent.h"

namespace tether {

template <class T>
class TypeBuilder;

/// Switches a designer-chosen list of objects off and on. Every time it
/// becomes enabled it switches them off.
class EventObjectDisabler : public Component {
  public:
    std::vector<Ref<GameObject>> objs;
    /// Fired after the objects have been switched off.
    SceneEvent OnDisables;

    void EnableObjects();
    void DisableObjects();

    void onEnable() override;

    static void reflect(TypeBuilder<EventObjectDisabler>& t);
};

} // namespace tether
