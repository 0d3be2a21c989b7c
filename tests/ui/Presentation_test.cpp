/*
 * Checks a component that recolours one renderer's material and another that swings a camera back
 * and forth.
 */
#include "platform/gfx/MeshRenderer.h"
#include "platform/gfx/RenderAssets.h"
#include "support/EngineFixture.h"
#include "ui/CameraRotations.h"
#include "ui/changeButtonMat.h"

namespace tether::testing {
namespace {

class PresentationTest : public EngineFixture {};

TEST_F(PresentationTest, ChangeMatRecoloursOnlyItsOwnMaterial) {
    Material shared;
    shared.color = Color{1, 1, 1, 1};
    auto& button = object("Switch");
    auto& renderer = button.addComponent<MeshRenderer>();
    auto& other = object("Other").addComponent<MeshRenderer>();
    // Both renderers start on the same material, so writing the colour into it would also change
    // the other object. ChangeMat must give its renderer an instance of its own.
    renderer.sharedMaterial = other.sharedMaterial = &shared;
    auto& change = button.addComponent<changeButtonMat>();
    change._Color = Color{1, 0, 0, 1};
    stepFrames(1);
    change.ChangeMat();
    EXPECT_TRUE(renderer.hasInstance());
    EXPECT_EQ(renderer.materialColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(renderer.color, (Color{1, 0, 0, 1})); // what scene data and scenarios read
    EXPECT_EQ(other.materialColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(shared.color, (Color{1, 1, 1, 1}));

    auto& bare = object("Bare").addComponent<changeButtonMat>();
    stepFrames(1);
    bare.ChangeMat(); // no renderer: nothing happens
}

TEST_F(PresentationTest, CameraSwingsTowardSixtyTheShorterWayAndBack) {
    auto& cam = object("MenuCamera");
    cam.transform().setEulerAngles(Vec3(5, 300, 0));
    cam.addComponent<CameraRotations>();
    stepFrames(1); // starts before the first frame; its start step takes no time
    stepSeconds(4);
    // 300 -> 420 (that is 60), so halfway is 0.
    EXPECT_NEAR(math::deltaAngle(0, cam.transform().eulerAngles().y), 0, 0.05);
    stepSeconds(4);
    EXPECT_NEAR(cam.transform().eulerAngles().y, 60, 0.05);
    EXPECT_NEAR(cam.transform().eulerAngles().x, 5, 0.05);
    // The way back takes another 8 s.
    stepSeconds(8);
    EXPECT_NEAR(cam.transform().eulerAngles().y, 300, 0.05);
}

} // namespace
} // namespace tether::testing
