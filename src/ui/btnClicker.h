#pragma once
#include "platform/core/Component.h"
#include "platform/reflect/SceneEvent.h"

namespace tether {

template <class T>
class TypeBuilder;

/// Gives the button on its object a short scale animation and turns its
/// click into events: plain mode pulses (1.2 and back in 0.2 s) and then
/// fires `onClick`; toggle mode grows to 1.2 and fires `OnActive`, or shrinks
/// to 1 and fires `OnDeactive`, in 0.1 s. Clicks during an animation are
/// ignored.
class btnClicker : public Component {
  public:
    SceneEvent onClick;
    /// Read once, before the first frame.
    bool useToggle = false;
    SceneEvent OnActive;
    SceneEvent OnDeactive;

    void start() override;

    bool busy() const { return isBusy; }
    bool toggled() const { return toggledOn; }

    static void reflect(TypeBuilder<btnClicker>& t);

  protected:
    /// The plain step: pulse, then `onClick`.
    void PlainClick();
    /// The toggle step.
    void ToggleClick();

  private:
    bool isBusy = false;
    bool toggledOn = false;
};

} // namespace tether
