#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/reflect/SceneEvent.h"

namespace tether {

template <class T>
class TypeBuilder;

/// One save marker: records in the progress store that a level event has
/// happened, and can replay what that event did to the level.
class SaveOnComplete : public Component {
  public:
    /// The marker's store key; set in the scene.
    std::string Identifier;
    /// Set once the marker is completed or replayed; nothing depends on it.
    bool alreadyComplete = false;
    /// Brings the level into the state it has once the event is done; fired
    /// only on replay.
    SceneEvent onAlreadComplete;

    /// The event happened in play: marks it and writes 1; fires nothing.
    void SaveAction();
    /// Replays the marker: marks it, writes 1, fires onAlreadComplete.
    void AutoComplete();
    /// Writes 0; leaves alreadyComplete as it is.
    void DeleteComplete();

    static void reflect(TypeBuilder<SaveOnComplete>& t);
};

} // namespace tether
