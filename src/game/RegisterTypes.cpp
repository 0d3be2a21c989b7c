/*
 * Fills a type registry with the platform's types and then the game's components, assets, records
 * and enumerations, each under a name given as a string. The overload that takes a registry runs
 * the whole list on the registry it is handed and keeps no record of having done so. The overload
 * without arguments wraps it for the global registry and uses a static flag to let the list run
 * there once. Entry order matters where an entry names a base as its second template argument,
 * because that base has to be registered already.
 */
#include "game/RegisterTypes.h"

#include "ads/AdController.h"
#include "ads/AdDataRotator.h"
#include "ads/AdManager.h"
#include "ads/LevelAdCues.h"
#include "ads/adinit.h"
#include "flow/ElvatorSave.h"
#include "flow/EventBtn.h"
#include "flow/EventName.h"
#include "flow/EventObjectDisabler.h"
#include "flow/EventSelector.h"
#include "flow/GameManager.h"
#include "flow/LoadLevel.h"
#include "flow/SaveChapter.h"
#include "flow/SaveOnComplete.h"
#include "flow/chptSelector.h"
#include "interaction/Applicables.h"
#include "interaction/Door.h"
#include "interaction/InteractableManager.h"
#include "interaction/InteractableObject.h"
#include "interaction/InteractableUI.h"
#include "interaction/Key.h"
#include "interaction/OpenDoor.h"
#include "interaction/OpenDoor_M.h"
#include "interaction/Pole.h"
#include "interaction/RequirementObj.h"
#include "interaction/UIManager.h"
#include "interaction/marketDoor.h"
#include "platform/PlatformTypes.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/CameraMovement.h"
#include "player/FirstPersonController.h"
#include "player/HandGrapper.h"
#include "player/Item.h"
#include "player/Joystick.h"
#include "player/PlayerCollection.h"
#include "player/PlayerShootController.h"
#include "player/Player_Event.h"
#include "player/Rope.h"
#include "player/RopeInstance.h"
#include "player/Shooter.h"
#include "tasks/Task.h"
#include "tasks/TaskAction.h"
#include "tasks/TaskBody.h"
#include "tasks/TaskHand.h"
#include "tasks/TaskKey.h"
#include "tasks/TaskManager.h"
#include "tasks/TaskManagerHolder.h"
#include "tasks/TaskTouchBody.h"
#include "ui/CameraRotations.h"
#include "ui/FadeInOut.h"
#include "ui/Guidance.h"
#include "ui/GuidanceImplementer.h"
#include "ui/GuidanceManager.h"
#include "ui/InGameGuide.h"
#include "ui/Panel.h"
#include "ui/TypeText.h"
#include "ui/btnClicker.h"
#include "ui/changeButtonMat.h"
#include "world/Destoryer.h"
#include "world/DoorAnimation.h"
#include "world/Elvator.h"
#include "world/LookTowardAnimation.h"
#include "world/PlayerDetectionSystem.h"
#include "world/Rotator.h"
#include "world/husk_body_controller.h"
#include "world/rotateObj.h"

namespace tether {

void registerAllTypes(TypeRegistry& r) {
    // The platform's types go in first because entries below may rest on them:
    // StateMachineBehaviour, the base named for LookTowardAnimation, is registered nowhere in this
    // list.
    registerPlatformTypes(r);
    // Game components, by subsystem. Bases come before the types that derive
    // from them.

    // Game flow
    r.component<GameManager>("GameManager");
    r.component<EventObjectDisabler>("EventObjectDisabler");
    r.component<SaveOnComplete>("SaveOnComplete");
    r.component<SaveChapter>("SaveChapter");
    r.component<ElvatorSave>("ElvatorSave");
    r.component<LoadLevel>("LoadLevel");

    // Player
    r.asset<Item>("Item");
    r.component<PlayerCollection>("PlayerCollection");
    r.record<Shooter>("Shooter");
    r.component<PlayerShootController>("PlayerShootController");
    r.component<HandGrapper>("HandGrapper");
    // Each pair ties a name to a number written out by hand, so adding or renumbering a value of
    // the C++ enum means changing this list as well.
    r.enumeration<AxisOptions>("AxisOptions", {{"Both", 0}, {"Horizontal", 1}, {"Vertical", 2}});
    r.component<Joystick>("Joystick");
    r.component<FirstPersonController>("FirstPersonController");
    r.component<CameraMovement>("CameraMovement");
    r.component<Player_Event>("Player_Event");
    r.component<Rope>("Rope");
    r.component<RopeInstance>("RopeInstance");

    // Interaction
    r.abstractComponent<Applicables>("Applicables");
    r.component<InteractableObject>("InteractableObject");
    r.asset<RequirementObj>("RequirementObj");
    r.component<UIManager>("UIManager");
    r.component<InteractableUI>("InteractableUI");
    r.component<InteractableManager>("InteractableManager");
    // The second template argument names Applicables as the base. Key also implements
    // I_Interactable, but the interface is not part of the entry; Door is registered the same way
    // although it does not implement it.
    r.component<Key, Applicables>("Key");
    r.component<Door, Applicables>("Door");
    r.component<marketDoor, Applicables>("marketDoor");
    r.component<OpenDoor, Applicables>("OpenDoor");
    r.component<Pole>("Pole");
    r.component<OpenDoor_M>("OpenDoor_M");

    // Tasks
    r.abstractComponent<Task>("Task");
    r.component<TaskManager>("TaskManager");
    r.component<TaskManagerHolder>("TaskManagerHolder");
    // TaskKey and the three entries after it name Task as their base, so the abstract Task entry
    // has to stay above them.
    r.component<TaskKey, Task>("TaskKey");
    r.component<TaskTouchBody, Task>("TaskTouchBody");
    r.component<TaskBody, Task>("TaskBody");
    r.component<TaskHand, Task>("TaskHand");
    r.component<TaskAction>("TaskAction");

    // World
    r.component<Elvator>("Elvator");
    r.component<husk_body_controller>("husk_body_controller");
    r.asset<LookTowardAnimation, StateMachineBehaviour>("LookTowardAnimation");
    r.component<PlayerDetectionSystem>("PlayerDetectionSystem");
    r.component<DoorAnimation>("DoorAnimation");
    r.component<Rotator>("Rotator");
    r.component<rotateObj>("rotateObj");
    r.component<Destoryer>("Destoryer");

    // Guidance and UI
    r.asset<Guidance>("Guidance");
    r.component<GuidanceManager>("GuidanceManager");
    r.component<GuidanceImplementer>("GuidanceImplementer");
    r.component<InGameGuide>("InGameGuide");
    r.component<FadeInOut>("FadeInOut");
    r.component<Panel>("Panel");
    r.component<btnClicker>("btnClicker");
    r.component<TypeText>("TypeText");
    r.component<changeButtonMat>("changeButtonMat");
    r.component<CameraRotations>("CameraRotations");

    // Ads
    r.enumeration<GameState>("GameState", {{"Wait", 0}, {"Playing", 1}, {"End", 2}});
    r.component<AdController>("AdController");
    r.component<AdDataRotator>("AdDataRotator");
    r.component<AdManager>("AdManager");
    r.component<adinit>("adinit");
    r.component<LevelAdCues>("LevelAdCues");

    // Menu: chapter and event selection (after the button they build on)
    r.component<chptSelector>("chptSelector");
    // EventBtn is the one entry of this group that names a base. It needs btnClicker from the UI
    // group above, so moving this group ahead of that one would break the order.
    r.component<EventBtn, btnClicker>("EventBtn");
    r.component<EventName>("EventName");
    r.component<EventSelector>("EventSelector");
}

// The flag covers calls made through this overload only: calling the other one directly with the
// global registry neither reads nor sets it.
void registerAllTypes() {
    static bool done = false;
    if (done) return;
    // Set before the list runs, so a nested call made during registration returns at once instead
    // of starting the list again.
    done = true;
    registerAllTypes(TypeRegistry::global());
}

} // namespace tether
