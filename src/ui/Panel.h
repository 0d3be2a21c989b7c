#pragma once
#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;

/// Pops its own object open by scaling it up from nothing in 0.1 s
/// (`Fade_Out`) and closes it by scaling it down and deactivating it
/// (`Fade_In`). Two seconds after an opening completes, a tap closes it,
/// unless `noClicking` is set.
class Panel : public Component {
  public:
    bool noClicking = false;

    void Fade_Out();
    void Fade_In();
    /// Arms tap-to-close; the target of the delayed call "InvokeClick".
    void InvokeClick() { closeArmed = true; }

    void update() override;

    bool armed() const { return closeArmed; }
    static void reflect(TypeBuilder<Panel>& t);

  private:
    bool closeArmed = false;
};

} // namespace tether
