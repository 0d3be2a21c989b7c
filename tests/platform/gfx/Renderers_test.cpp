/*
 * Checks line points, material colours, the choice of main camera and the lists of things to draw.
 * The camera and list tests build a small hierarchy, change it by enabling, activation,
 * re-parenting or destruction, and ask again after each step, so every expectation rests on the
 * state the earlier steps left. Cameras and lights are expected in hierarchy order, where parents
 * come before children and a new or unparented object goes last among the roots.
 */
#include <algorithm>

#include "platform/gfx/Camera.h"
#include "platform/gfx/Drawables.h"
#include "platform/gfx/Light.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/gfx/RenderAssets.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

class RenderersTest : public testing::EngineFixture {};

TEST_F(RenderersTest, LinePointsGrowShrinkAndRejectBadIndexes) {
    auto& line = object("Line").addComponent<LineRenderer>();
    EXPECT_EQ(line.positions, (std::vector<Vec3>{Vec3(0), Vec3(0, 0, 1)})) << "a new line";
    line.setPositionCount(3);
    line.setPosition(2, Vec3(1, 2, 3));
    EXPECT_EQ(line.getPosition(2), Vec3(1, 2, 3));
    // Growing the line keeps the points it had, here the second default one.
    EXPECT_EQ(line.getPosition(1), Vec3(0, 0, 1));
    // Three points have the indexes 0 to 2, so 3 is the first one out of bounds.
    line.setPosition(3, Vec3(9));
    EXPECT_TRUE(
        log.contains("LineRenderer.SetPosition index 3 out of bounds (point count 3) on /Line"));
    line.setPositionCount(2);
    EXPECT_EQ(line.positionCount(), 2);
    line.setPositionCount(3);
    EXPECT_EQ(line.getPosition(2), Vec3(0)) << "a dropped point does not come back";
}

TEST_F(RenderersTest, AnInstanceMaterialLeavesTheSharedOneAlone) {
    Material shared;
    shared.color = Color{1, 0, 0, 1};
    auto& a = object("A").addComponent<MeshRenderer>();
    auto& b = object("B").addComponent<MeshRenderer>();
    a.sharedMaterial = b.sharedMaterial = &shared;
    // From here on `a` has a colour of its own and stays green, while `b` goes on following the
    // shared material from red to blue.
    a.setInstanceColor(Color{0, 1, 0, 1});
    EXPECT_EQ(a.materialColor(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(b.materialColor(), (Color{1, 0, 0, 1}));
    shared.color = Color{0, 0, 1, 1};
    EXPECT_EQ(a.materialColor(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(b.materialColor(), (Color{0, 0, 1, 1}));
}

TEST_F(RenderersTest, MainCameraPrefersTheTagThenTheFirstActive) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto& preview = object("Preview").addComponent<Camera>();
    auto& eyes = object("Eyes");
    auto& eyesCam = eyes.addComponent<Camera>();
    // Neither camera is tagged yet, so the order decides, and Preview was created first.
    EXPECT_EQ(Camera::main(), &preview);
    eyes.setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &eyesCam);
    // The tag counts only while the camera is active; without it the choice falls back to the
    // untagged one.
    eyes.setActive(false);
    EXPECT_EQ(Camera::main(), &preview);
    preview.setEnabled(false);
    EXPECT_FALSE(preview.isActive());
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderersTest, MainCameraGoesByTheHierarchyNotTheOrderOfEnabling) {
    auto& a = object("A");
    auto& aCam = a.addComponent<Camera>();
    auto& b = object("B");
    auto& bCam = b.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &aCam);
    aCam.setEnabled(false);
    EXPECT_EQ(Camera::main(), &bCam);
    aCam.setEnabled(true);
    EXPECT_EQ(Camera::main(), &aCam) << "enabled last, still first in the hierarchy";
    // A parent is reached before its children, so B's own camera now precedes A's.
    a.transform().setParent(&b.transform());
    EXPECT_EQ(Camera::main(), &bCam) << "moved under B";
    a.transform().setParent(nullptr);
    EXPECT_EQ(Camera::main(), &bCam) << "moved to the end of the roots";
    // The tag outranks the order, so A wins even as the last root. It also keeps both of A's
    // cameras ahead of B's in the steps below.
    a.setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &aCam);
    auto& second = a.addComponent<Camera>();
    // Switching off and on makes aCam the one enabled last, which would put it behind `second` if
    // the order of enabling counted.
    aCam.setEnabled(false);
    aCam.setEnabled(true);
    EXPECT_EQ(Camera::main(), &aCam) << "two on one object: the first on it";
    // destroy only queues the camera, which exists until the frame ends, so main() has to leave
    // out queued ones itself.
    engine.destroy(aCam);
    EXPECT_EQ(Camera::main(), &second) << "a camera queued for destruction is skipped";
    engine.destroy(a);
    EXPECT_EQ(Camera::main(), &bCam) << "so is one on an object queued for destruction";
    // Carries out the queued destruction; the answer must stay the same once the cameras are
    // really gone.
    stepFrames(1);
    EXPECT_EQ(Camera::main(), &bCam);
}

// What the window draws is listed as components are enabled on active
// objects, and unlisted as they stop being so, by any of the ways.
TEST_F(RenderersTest, TheDrawListsFollowEnablingActivationReparentingAndDestruction) {
    auto& room = object("Room");
    auto& store = object("Store");
    store.setActive(false);
    auto& wall = object("Wall", &room).addComponent<MeshRenderer>();
    auto& crate = object("Crate", &store).addComponent<MeshRenderer>();
    auto& lamp = object("Lamp", &room).addComponent<Light>();
    auto& moon = object("Moon").addComponent<Light>();
    auto& drawables = Drawables::of(engine);
    // The order of meshes is not part of the check, so both sides are sorted by address. Lights
    // are compared unsorted because their order does matter.
    auto meshes = [&] {
        std::vector<MeshRenderer*> m = drawables.lists().meshes;
        std::sort(m.begin(), m.end());
        return m;
    };
    auto sorted = [](std::vector<MeshRenderer*> m) {
        std::sort(m.begin(), m.end());
        return m;
    };
    using Lights = std::vector<Light*>;
    EXPECT_EQ(meshes(), sorted({&wall})) << "the crate is in an inactive room";
    EXPECT_EQ(drawables.lists().lights, (Lights{&lamp, &moon}));
    store.setActive(true);
    EXPECT_EQ(meshes(), sorted({&wall, &crate}));
    wall.setEnabled(false);
    EXPECT_EQ(meshes(), sorted({&crate}));
    wall.setEnabled(true);
    room.setActive(false);
    EXPECT_EQ(meshes(), sorted({&crate}));
    EXPECT_EQ(drawables.lists().lights, (Lights{&moon}));
    room.setActive(true);
    EXPECT_EQ(drawables.lists().lights, (Lights{&lamp, &moon}));
    lamp.gameObject().transform().setParent(nullptr);
    EXPECT_EQ(drawables.lists().lights, (Lights{&moon, &lamp})) << "the lamp is the last root";
    // Store's deactivation hides the crate, and the move under the active Room has to list it
    // again without any call on the crate's own component.
    store.setActive(false);
    crate.gameObject().transform().setParent(&room.transform());
    EXPECT_EQ(meshes(), sorted({&wall, &crate})) << "moved out of the inactive store";
    // One goes as a single component, the other with its whole object; both stay listed until the
    // frame below carries out the queue.
    engine.destroy(wall);
    engine.destroy(crate.gameObject());
    EXPECT_EQ(meshes(), sorted({&wall, &crate})) << "listed until the frame ends";
    stepFrames(1);
    EXPECT_EQ(meshes(), sorted({}));
    EXPECT_EQ(drawables.lists().lights, (Lights{&moon, &lamp}));
}

// Re-parenting an object above a light reorders the lights, in whatever
// epoch of transform changes it happens; objects made elsewhere do not.
TEST_F(RenderersTest, LightsFollowTheHierarchyWhenAnObjectAboveThemMoves) {
    auto& east = object("East");
    // The lamp hangs two levels below East, so moving East moves an object that is not the light's
    // direct parent.
    auto& eastLamp = object("Lamp", &object("Hall", &east)).addComponent<Light>();
    auto& west = object("West");
    auto& westLamp = object("Lamp", &west).addComponent<Light>();
    auto& drawables = Drawables::of(engine);
    using Lights = std::vector<Light*>;
    EXPECT_EQ(drawables.lists().lights, (Lights{&eastLamp, &westLamp}));
    object("Shed").setActive(false);
    EXPECT_EQ(drawables.lists().lights, (Lights{&eastLamp, &westLamp})) << "made elsewhere";
    // This move and the next follow a new epoch. The moves from Yard on share an epoch with an
    // earlier read of the lists, which must not hide them.
    engine.advanceTransformEpoch();
    // East is added behind West's own lamp, so that lamp is now reached first.
    east.transform().setParent(&west.transform());
    EXPECT_EQ(drawables.lists().lights, (Lights{&westLamp, &eastLamp})) << "east under west";
    engine.advanceTransformEpoch();
    // East returns as a root and then takes West as its last child, behind Hall and its lamp.
    east.transform().setParent(nullptr);
    west.transform().setParent(&east.transform());
    EXPECT_EQ(drawables.lists().lights, (Lights{&eastLamp, &westLamp})) << "west under east";
    east.transform().setParent(&object("Yard").transform());
    EXPECT_EQ(drawables.lists().lights, (Lights{&eastLamp, &westLamp}))
        << "both moved together, in the epoch they were last sorted in";
    west.transform().setParent(nullptr);
    EXPECT_EQ(drawables.lists().lights, (Lights{&eastLamp, &westLamp})) << "the yard comes first";
    // The roots now run Shed, Yard with East, Barn with West. Unparenting East next puts it behind
    // Barn, which swaps the lights.
    west.transform().setParent(&object("Barn").transform());
    EXPECT_EQ(drawables.lists().lights, (Lights{&eastLamp, &westLamp}));
    east.transform().setParent(nullptr);
    EXPECT_EQ(drawables.lists().lights, (Lights{&westLamp, &eastLamp}))
        << "east now the last root, in the same epoch";
}

} // namespace
} // namespace tether
