#include "platform/gfx/Camera.h"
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
    EXPECT_EQ(line.getPosition(1), Vec3(0, 0, 1));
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
    EXPECT_EQ(Camera::main(), &preview);
    eyes.setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &eyesCam);
    eyes.setActive(false);
    EXPECT_EQ(Camera::main(), &preview);
    preview.setEnabled(false);
    EXPECT_FALSE(preview.isActive());
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
} // namespace tether
