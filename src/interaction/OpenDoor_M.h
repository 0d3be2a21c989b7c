#pragma once
#include "interaction/I_Interactable.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace tether {

template <class T>
class TypeBuilder;

class AnimationPlayer;
class ClipTransition;
class GameManager;
class Key;
class Pole;

/// The pole-locked mechanism: the player walks past the first pole, then the
/// second, winding the blue hand's cable through each pole's "Point"; at the
/// second pole the mechanism plays its clip. The husk body beside it is an
/// ordinary key that only leaves the scene when taken.
class OpenDoor_M : public Component, public I_Interactable {
  public:
    bool isActionComplete = false;
    Ref<GameObject> Pole_1;
    Ref<GameObject> Pole_2;
    Ref<AnimationPlayer> animator;
    ClipTransition* huskBody = nullptr;
    Ref<Key> keyObj;

    void start() override;

    bool getIsActionComplete() const override { return isActionComplete; }
    void setIsActionComplete(bool value) override { isActionComplete = value; }
    /// Once complete, plays `huskBody` unless it is playing.
    void DoAnimation() override;
    void ShowMessage(UIManager*) override {}
    void HideMessage(UIManager*) override {}
    void ButtonClick(UIManager*) override {}

    static void reflect(TypeBuilder<OpenDoor_M>& t);

  private:
    void OnFirstPoleComplete();
    void OnSecondPoleComplete();
    void OnBodyKeyTaken();
    /// Asks the blue hand's cable for one more point and routes point `index`
    /// through the pole's "Point".
    void routeCable(Pole* pole, int index);

    Ref<Pole> pole1;
    Ref<Pole> pole2;
    Ref<Key> bodyKey;
    Ref<GameManager> gameManager;
};

} // namespace tether
