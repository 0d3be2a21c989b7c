/*
 * Drives a sliding door through its contract and follows the mesh it moves. DoAnimation sets the
 * complete flag immediately, while the mesh travels over the next half second, so the tests step
 * time between the checks.
 */
#include <gtest/gtest.h>

#include "interaction/I_Interactable.h"
#include "interaction/OpenDoor.h"
#include "platform/core/Layers.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

class OpenDoorTest : public testing::EngineFixture {};

TEST_F(OpenDoorTest, ReportsCompleteAtOnceAndArrivesInHalfASecond) {
    GameObject& mesh = object("DoorMesh");
    mesh.transform().setPosition(Vec3(1, 0, 0));
    auto& door = object("Switch").addComponent<OpenDoor>();
    door.DoorMesh = &mesh;
    // The mesh starts at x 1 and so does this target: used as an offset, it would end at x 2.
    door.moveDir = Vec3(1, 3, 0);
    stepFrames(1);
    EXPECT_EQ(door.gameObject().layer(), Layers::nameToLayer("Interactable"));

    I_Interactable& contract = door;
    contract.ShowMessage(nullptr); // shows and arms nothing
    contract.ButtonClick(nullptr);
    contract.DoAnimation();
    EXPECT_TRUE(contract.getIsActionComplete()) << "complete before the door has moved";
    // 0.24 s is just under half the move, so the height lies between 1 and 2 of the 3 units.
    stepSeconds(0.24);
    EXPECT_GT(mesh.transform().position().y, 1.0f);
    EXPECT_LT(mesh.transform().position().y, 2.0f);
    stepSeconds(0.3);
    EXPECT_NEAR(mesh.transform().position().y, 3.0f, 1e-4);
    EXPECT_NEAR(mesh.transform().position().x, 1.0f, 1e-4) << "moveDir is a place, not an offset";

    // Each further call starts another move to the same place.
    mesh.transform().setPosition(Vec3(0, 0, 0));
    contract.DoAnimation();
    stepSeconds(0.6);
    EXPECT_NEAR(mesh.transform().position().y, 3.0f, 1e-4);
}

} // namespace
} // namespace tether
