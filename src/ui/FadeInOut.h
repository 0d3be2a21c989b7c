#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/reflect/SceneEvent.h"

namespace tether {

template <class T>
class TypeBuilder;
class Button;
class CanvasGroup;

/// Fades a canvas group in `speed` seconds. The names run opposite to what
/// they may suggest: `Fade_Out_Method` shows the panel (opacity 0 to 1),
/// `Fade_In_Method` hides it (1 to 0). Every fade first offers the app-open
/// ad. `btn` starts a fade in the show role (`FadeOut`) or the hide role
/// (`FadeIn`), after a pulse, and is ignored while that fade runs.
class FadeInOut : public Component {
  public:
    bool FadeIn = false;  ///< hide role: a click on `btn` hides the panel
    bool FadeOut = false; ///< show role: starts hidden; a click on `btn` shows it
    float speed = 0.5f;   ///< seconds of each fade
    Ref<Button> btn;
    Ref<CanvasGroup> obj;
    SceneEvent onStart;
    SceneEvent onComplete;
    /// Moves the hide's `onStart` to the moment the component is enabled.
    bool StartOnEnble = false;

    void Fade_Out_Method();
    void Fade_In_Method();

    void onEnable() override;
    void start() override;

    bool busy() const { return isBusy; }
    static void reflect(TypeBuilder<FadeInOut>& t);

  private:
    void ShowButtonStep();
    void HideButtonStep();
    void Pulse(bool show);
    void SetFlags(bool on);
    bool isBusy = false;
};

} // namespace tether
