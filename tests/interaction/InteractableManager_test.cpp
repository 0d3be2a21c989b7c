/*
 * Checks how InteractableManager turns the camera's view into calls on the target in front of it.
 * Each test places targets with a collider and a layer, turns the camera towards a point and steps
 * frames so that the manager can react. Recording targets write their calls to one journal, which
 * lets a test compare the exact order of calls across targets. The last two tests use real
 * pick-ups, keys and doors instead and read the outcome from the inventory or the message box.
 */
#include <gtest/gtest.h>

#include "interaction/Door.h"
#include "interaction/InteractableManager.h"
#include "interaction/InteractableObject.h"
#include "interaction/Key.h"
#include "interaction/MessageBoxFixture.h"
#include "interaction/OpenDoor.h"
#include "platform/core/Layers.h"
#include "platform/gfx/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "player/PlayerCollection.h"

namespace tether {
namespace {

// The player stands at the origin looking down +z; targets stand in a row
// 3 units ahead, 2 units apart along x, so turning the camera picks one.
class FocusTest : public testing::MessageBoxFixture {
  protected:
    // The inventory and the manager share the player object, while the camera hangs two levels
    // below it, under CameraHolder. The mask limits the manager to the Interactable layer, which
    // the off-mask test relies on.
    FocusTest() {
        GameObject& player = object("Player");
        inventory = &player.addComponent<PlayerCollection>();
        focus = &player.addComponent<InteractableManager>();
        focus->mask = Layers::mask({"Interactable"});
        camera = &object("Camera", &object("CameraHolder", &player));
        camera->addComponent<Camera>();
    }
    template <class T>
    T& target(const char* name, Vec3 position, const char* layer = "Interactable") {
        GameObject& o = object(name);
        o.transform().setPosition(position);
        o.setLayer(Layers::nameToLayer(layer));
        o.addComponent<BoxCollider>();
        return o.addComponent<T>();
    }
    testing::RecordingInteractable& recording(const char* name, Vec3 position,
                                              const char* layer = "Interactable") {
        auto& r = target<testing::RecordingInteractable>(name, position, layer);
        r.journal = &journal;
        return r;
    }
    void lookAt(Vec3 point) { camera->transform().lookAt(point); }
    // Aims up and backwards, at y 10 and z -1, while the targets lie at height 0 in front of the
    // player, so the view hits none of them.
    void lookAway() { camera->transform().lookAt(Vec3(0, 10, -1)); }

    PlayerCollection* inventory = nullptr;
    InteractableManager* focus = nullptr;
    GameObject* camera = nullptr;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(FocusTest, ShowsAndArmsOnceThenHidesTheLastHitAtTheNextMiss) {
    recording("A", Vec3(-1, 0, 3));
    recording("B", Vec3(1, 0, 3));
    lookAt(Vec3(-1, 0, 3));
    // Ten frames on one target must still give a single show and a single arm: the calls belong to
    // the change of focus, not to each frame.
    stepFrames(10);
    EXPECT_EQ(journal, (Journal{"A.ShowMessage", "A.ButtonClick"}));

    // From A straight onto B: nothing new is shown or armed.
    lookAt(Vec3(1, 0, 3));
    stepFrames(5);
    EXPECT_EQ(journal.size(), 2u);

    lookAway();
    stepFrames(3);
    // The hide goes to B, the target hit last, although only A was shown.
    EXPECT_EQ(journal, (Journal{"A.ShowMessage", "A.ButtonClick", "B.HideMessage"}));

    lookAt(Vec3(-1, 0, 3));
    stepFrames(1);
    EXPECT_EQ(journal.back(), "A.ButtonClick");
    // The miss ended the focus, so A is shown and armed afresh: three earlier entries plus two
    // make five.
    EXPECT_EQ(journal.size(), 5u);
}

TEST_F(FocusTest, FarAwayOrOffTheMaskIsNeverFocused) {
    // A collider reaches half a unit from its centre, so this face is 5.6 units away. Near, with
    // its face at 3.9, is focused, so the manager's reach lies between the two.
    recording("Far", Vec3(0, 0, 6.1f));
    recording("OffMask", Vec3(3, 0, 3), "Default");
    lookAt(Vec3(0, 0, 6.1f));
    stepFrames(3);
    lookAt(Vec3(3, 0, 3));
    stepFrames(3);
    EXPECT_TRUE(journal.empty());

    recording("Near", Vec3(0, 0, 4.4f)); // its face is 3.9 units away
    lookAt(Vec3(0, 0, 4.4f));
    stepFrames(1);
    EXPECT_EQ(journal, (Journal{"Near.ShowMessage", "Near.ButtonClick"}));
}

TEST_F(FocusTest, AColliderWithoutAnInteractableCountsAsLookingAtNothing) {
    recording("A", Vec3(-1, 0, 3));
    target<Door>("PlainDoor", Vec3(1, 0, 3));
    lookAt(Vec3(-1, 0, 3));
    stepFrames(2);
    lookAt(Vec3(1, 0, 3));
    stepFrames(2);
    EXPECT_EQ(journal, (Journal{"A.ShowMessage", "A.ButtonClick", "A.HideMessage"}));
    lookAt(Vec3(-1, 0, 3));
    stepFrames(1);
    EXPECT_EQ(journal.size(), 5u) << "looking back at A shows it again";
}

TEST_F(FocusTest, TheGetButtonTakesTheFocusedTakeablePickUp) {
    Item lamp, rock;
    lamp.isGetable = true;
    rock.isGetable = false;
    target<InteractableObject>("Lamp", Vec3(-1, 0, 3)).Details = &lamp;
    target<InteractableObject>("Rock", Vec3(1, 0, 3)).Details = &rock;
    // The camera still looks straight ahead. The boxes cover x from -1.5 to -0.5 and from 0.5 to
    // 1.5, so the view passes between them.
    stepFrames(1);

    getButton->press(); // nothing focused: nothing taken
    EXPECT_TRUE(inventory->Items.empty());

    lookAt(Vec3(-1, 0, 3));
    stepFrames(1);
    getButton->press();
    getButton->press();
    EXPECT_EQ(inventory->Items, std::vector<Item*>{&lamp});
    EXPECT_EQ(lamp.count, 1) << "a second take counts the record up";

    lookAt(Vec3(1, 0, 3)); // not takeable
    stepFrames(1);
    getButton->press();
    lookAway();
    stepFrames(1);
    // The press on Rock is refused by its flag and this one by the lack of a focus; neither may
    // fall back on Lamp from the earlier look.
    getButton->press();
    EXPECT_EQ(inventory->Items.size(), 1u);
    EXPECT_EQ(lamp.count, 1);
}

TEST_F(FocusTest, ASlidingDoorShowsNothingYetHoldsTheFocusUntilTheViewLeaves) {
    target<Key>("KeyA", Vec3(-1, 0, 3)).msg = "Key A";
    target<OpenDoor>("Slider", Vec3(1, 0, 3));
    lookAt(Vec3(-1, 0, 3));
    stepFrames(1);
    EXPECT_EQ(detail->text, "Key A");

    // Onto the door, then away: the door's hide does nothing, so A stays up.
    lookAt(Vec3(1, 0, 3));
    stepFrames(1);
    lookAway();
    // Longer than the 0.5 s fade, so a hide that had started would be over when the alpha is
    // checked.
    stepSeconds(0.6);
    EXPECT_EQ(detail->text, "Key A");
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    // The door focused first takes the one showing: A, looked at next, shows nothing.
    detail->text = "";
    lookAt(Vec3(1, 0, 3));
    stepFrames(1);
    lookAt(Vec3(-1, 0, 3));
    stepFrames(3);
    EXPECT_EQ(detail->text, "");
}

} // namespace
} // namespace tether
