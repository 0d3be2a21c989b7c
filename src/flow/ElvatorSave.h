#pragma once
#include <cstddef>

#include "flow/SaveChapter.h"
#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;
class GameManager;

/// Replays the elevator's save markers when chapter 2 or 3 starts: the
/// elevator is then already where those chapters found it.
class ElvatorSave : public Component {
  public:
    /// The group whose scene-set SOCs list holds the elevator's markers.
    Ref<SaveChapter> SaveEvlator;

    void start() override;

    static void reflect(TypeBuilder<ElvatorSave>& t);

  private:
    /// Replays the first `count` markers of the scene's list, in order.
    void replayFirst(size_t count);

    Ref<GameManager> m_gameManager;
};

} // namespace tether
