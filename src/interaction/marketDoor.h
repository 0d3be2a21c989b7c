#pragma once
#include <string>

#include "interaction/Applicables.h"
#include "interaction/I_Interactable.h"
#include "platform/core/Object.h"

namespace tether {

template <class T>
class TypeBuilder;

class AnimationPlayer;
class ClipTransition;
class Key;
class UIManager;

/// The glass market door. It needs the market key, then opens with its clip
/// and bursts its glass; it also hands the player the blue hand lying in the
/// market. Stages: key not taken ("Need a Key" for 3 s), key taken ("Open
/// Door", button armed), open (nothing).
class marketDoor : public Applicables, public I_Interactable {
  public:
    bool isActionComplete = false;
    std::string msg = "Open Door";
    /// The glass pane: a "@Glass (single mesh)" child plus shards whose
    /// renderers start off and whose bodies start kinematic. Optional.
    Ref<GameObject> Glass;
    Ref<AnimationPlayer> animator;
    /// The key lying in the market and the blue hand lying beside it.
    Ref<GameObject> Key;
    Ref<GameObject> Hand;
    /// Set by the designers; kept with the scene data. Played as a bare
    /// clip: it takes over at once, without its transition's fade.
    ClipTransition* doorAnimation = nullptr;

    /// Adds the market key and the hand key to their objects.
    void Init() override;

    bool getIsActionComplete() const override { return isActionComplete; }
    void setIsActionComplete(bool value) override { isActionComplete = value; }
    /// Plays the clip and bursts the glass, unless the clip is playing. It
    /// does not test the key.
    void DoAnimation() override;
    void ShowMessage(UIManager* manager) override;
    void HideMessage(UIManager* manager) override;
    /// Once the key is taken and until the door is open: adds an open-and-hide
    /// callback to the box button (earlier callbacks stay).
    void ButtonClick(UIManager* manage) override;

    /// Hides the "Need a Key" message (the 3-second delayed call).
    void ResetMessage();

    static void reflect(TypeBuilder<marketDoor>& t);

  private:
    bool keyTaken() const;
    void burstGlass();
    void OnMarketKeyTaken();
    void OnHandTaken();

    std::string needKeyMsg = "Need a Key";
    Ref<tether::Key> marketKey;
    Ref<tether::Key> handKey;
    Ref<UIManager> lastManager;
};

} // namespace tether
