#pragma once
#include <functional>
#include <string>

#include "interaction/Applicables.h"
#include "platform/core/Object.h"

namespace tether {

template <class T>
class TypeBuilder;

class AnimationPlayer;
class ClipTransition;
class UIManager;

/// A door that plays its opening clip. It sits on the Interactable layer but
/// is no interactable: the focus and the hand pass it by, and its message and
/// button operations are reached only through the scene's wiring.
class Door : public Applicables {
  public:
    bool isActionComplete = false;
    std::string msg;
    Ref<AnimationPlayer> animator;
    ClipTransition* doorAnimation = nullptr;

    /// Shows `msg` until the door has opened.
    void ShowMessage(UIManager* manager);
    void HideMessage(UIManager* manager);
    /// Adds an open callback to the box button (earlier callbacks stay).
    void ButtonClick(UIManager* manage);
    /// Plays the opening clip unless it is playing; open at 75 % of the clip.
    void DoAnimation();

    static void reflect(TypeBuilder<Door>& t);
};

/// Plays `clip` on `animator` unless that clip is playing already (false
/// then); `onOpened` runs once the clip passes 75 % of its length. With
/// `crossFade` the clip fades in over its transition's fade; without, it
/// takes over at once.
bool playDoorClip(AnimationPlayer& animator, ClipTransition* clip, bool crossFade,
                  std::function<void()> onOpened);

} // namespace tether
