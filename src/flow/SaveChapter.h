#pragma once
#include <vector>

#include "flow/SaveOnComplete.h"
#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;

/// The save markers under one chapter object. The chapter controller sets a
/// request flag; the group acts on it in its next per-frame step, which runs
/// only while its object is active.
class SaveChapter : public Component {
  public:
    /// Request: replay every marker of the group.
    bool AutoComplete = false;
    /// Request: reset every marker of the group (after a replay, when both).
    bool AutoDeleteComplete = false;
    /// The group's markers; refilled each time a request is handled.
    std::vector<Ref<SaveOnComplete>> SOCs;

    void update() override;

    static void reflect(TypeBuilder<SaveChapter>& t);

  private:
    void collectMarkers();
};

} // namespace tether
