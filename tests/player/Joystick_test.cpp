/*
 * Feeds pointer positions to an on-screen stick and checks the direction it reports and where it
 * draws its handle. The fixture builds a stick of known size and lets it start; press() then turns
 * an offset from the centre into a pointer event and returns the resulting direction. With a
 * radius of 100, an offset of 50 reads as 0.5, so expected values can be worked out from the
 * offsets. The tests change the stick's public fields between presses.
 */
#include "player/Joystick.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

// A stick whose background is 200 x 200 (radius 100) centred at (300, 300)
// on a 1920 x 1080 canvas, with a handle inside it.
class JoystickTest : public testing::EngineFixture {
  protected:
    GameObject& canvas = object("Canvas");
    Joystick* stick = nullptr;
    RectTransform* handle = nullptr;

    // The stick is wired while inactive, and the frame at the end lets it start before a test body
    // runs. Both anchors are at the canvas corner, so the anchored position is also the centre in
    // screen pixels. The handle begins off centre at (40, 40) so that centring it has a visible
    // effect.
    JoystickTest() {
        canvas.addComponent<Canvas>();
        GameObject& o = object("Stick", &canvas);
        o.setActive(false);
        auto& bg = o.addComponent<RectTransform>();
        bg.anchorMin = bg.anchorMax = Vec2(0);
        bg.anchoredPosition = Vec3(300, 300, 0);
        bg.sizeDelta = Vec2(200);
        GameObject& h = object("Handle", &o);
        handle = &h.addComponent<RectTransform>();
        handle->anchoredPosition = Vec3(40, 40, 0);
        stick = &o.addComponent<Joystick>();
        stick->background = &bg;
        stick->handle = handle;
        o.setActive(true);
        stepFrames(1);
    }
    Vec2 press(Vec2 offset) {
        stick->onPointerDown(Vec2(300, 300) + offset);
        return stick->Direction();
    }
};

TEST_F(JoystickTest, StartCentresTheHandle) {
    EXPECT_EQ(handle->anchoredPosition, Vec3(0));
    EXPECT_EQ(handle->anchorMin, Vec2(0.5f));
    EXPECT_TRUE(log.lines.empty());
}

// An offset of 20 gives 0.2, which is not past a dead zone of 0.2, while 21 gives 0.21 and is
// passed on without rescaling. Beyond the rim the direction is kept and the length cut to 1, so
// (-300, 300) becomes about (-0.707, 0.707).
TEST_F(JoystickTest, DeadZoneAndRadiusShapeTheInput) {
    struct Case {
        float deadZone;
        Vec2 offset, expected;
    };
    const Case cases[] = {
        {0, {0, 50}, {0, 0.5f}},     // half way up
        {0.2f, {0, 20}, {0, 0}},     // on the dead zone: zero
        {0.2f, {0, 21}, {0, 0.21f}}, // just past it
        {0, {300, 0}, {1, 0}},       // beyond the rim: magnitude 1
        {0, {-300, 300}, {-0.70710677f, 0.70710677f}},
        {-0.2f, {0, 20}, {0, 0}}, // a negative dead zone counts as its size
    };
    for (const Case& c : cases) {
        stick->deadZone = c.deadZone;
        // Started again so that the new dead zone goes through the same set-up as one chosen
        // beforehand.
        stick->start();
        const Vec2 got = press(c.offset);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.offset.x << "," << c.offset.y;
        // Holds inside the dead zone too: a stick can be pressed and still report zero.
        EXPECT_TRUE(stick->joypressed);
    }
    // The last case left the field at -0.2.
    EXPECT_FLOAT_EQ(stick->DeadZone(), 0.2f);
}

// The handle moves by input * radius * range. A press at 200 is cut to 1, giving 1 * 100 * 0.5 =
// 50, and the drag to 50 right of centre gives 0.5 * 100 * 0.5 = 25.
TEST_F(JoystickTest, TheHandleFollowsWithinItsRangeAndReturnsOnRelease) {
    stick->handleRange = 0.5f;
    press(Vec2(0, 200));
    EXPECT_EQ(handle->anchoredPosition, Vec3(0, 50, 0));
    stick->onDrag(Vec2(350, 300));
    EXPECT_EQ(handle->anchoredPosition, Vec3(25, 0, 0));
    stick->onPointerUp(Vec2(350, 300));
    EXPECT_FALSE(stick->joypressed);
    EXPECT_EQ(stick->Direction(), Vec2(0));
    EXPECT_EQ(handle->anchoredPosition, Vec3(0));
}

// Without snapping, the unused axis is dropped and the other keeps its value. Snapping turns an
// axis into -1, 0 or 1, so the diagonal press of (-50, -50) gives (-1, -1), which is longer than
// the 1 an unsnapped stick is held to.
TEST_F(JoystickTest, AxisOptionsAndSnapping) {
    struct Case {
        AxisOptions axes;
        bool snap;
        Vec2 offset, expected;
    };
    const Case cases[] = {
        {AxisOptions::Horizontal, false, {30, 40}, {0.3f, 0}},
        {AxisOptions::Vertical, false, {30, 40}, {0, 0.4f}},
        {AxisOptions::Horizontal, true, {-30, 40}, {-1, 0}},
        // Both axes: 20 degrees from straight up snaps to up only
        {AxisOptions::Both, true, {34.2f, 94}, {0, 1}},
        // 45 degrees: both axes snap
        {AxisOptions::Both, true, {-50, -50}, {-1, -1}},
        // 80 degrees from up: the vertical axis reads 0
        {AxisOptions::Both, true, {98.5f, 17.4f}, {1, 0}},
    };
    for (const Case& c : cases) {
        stick->axisOptions = c.axes;
        stick->snapX = stick->snapY = c.snap;
        const Vec2 got = press(c.offset);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(JoystickTest, AStickOutsideACanvasSaysSoOnceWhenItStarts) {
    GameObject& loose = object("LooseStick");
    loose.addComponent<RectTransform>();
    loose.addComponent<Joystick>();
    // Several frames pass so that a message repeated on each update would raise the count above 1.
    stepFrames(3);
    EXPECT_EQ(log.count("The Joystick is not placed inside a canvas"), 1);
}

} // namespace
} // namespace tether
