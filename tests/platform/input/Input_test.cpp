/*
 * Feeds key, mouse and touch events and checks what the static Input calls report frame by frame.
 * Fed events wait in a queue until a frame is stepped, and what that frame reports stays readable
 * until the next one, so the tests alternate between feeding, stepping and reading. The screen
 * size is the exception and holds at once.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

using testing::EngineFixture;

class InputTest : public EngineFixture {};

// A component that reads input in its per-frame hook, the way game code does.
struct KeyReader : Component {
    int downs = 0, ups = 0, heldFrames = 0;
    void update() override {
        // The bools add as 0 or 1, so each counter is the number of frames in which update() saw
        // its flag.
        downs += Input::getKeyDown("H");
        ups += Input::getKeyUp("H");
        heldFrames += Input::getKey("H");
    }
};

TEST_F(InputTest, KeyFlagsLastOneFrameAndHoldBetween) {
    auto& reader = object("Reader").addComponent<KeyReader>();
    InputFeed::keyDown("H");
    EXPECT_FALSE(Input::getKey("H")) << "queued input waits for the next frame";
    stepFrames(1);
    EXPECT_TRUE(Input::getKeyDown("h")) << "key names ignore case";
    EXPECT_EQ(reader.downs, 1);
    stepFrames(3);
    EXPECT_FALSE(Input::getKeyDown("H"));
    EXPECT_TRUE(Input::getKey("H"));
    InputFeed::keyUp("H");
    stepFrames(1);
    EXPECT_TRUE(Input::getKeyUp("H"));
    EXPECT_FALSE(Input::getKey("H"));
    stepFrames(1);
    EXPECT_FALSE(Input::getKeyUp("H"));
    EXPECT_EQ(reader.downs, 1);
    EXPECT_EQ(reader.ups, 1);
    // The key is held in the frame of the press and the three after it, 1 + 3 = 4; the frame of
    // the release no longer counts.
    EXPECT_EQ(reader.heldFrames, 4);
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesAreBothSeen) {
    InputFeed::keyDown("G");
    // Both events are queued before any frame runs, so the final state alone would show no press
    // at all.
    InputFeed::keyUp("G");
    InputFeed::mouseDown(1);
    InputFeed::mouseUp(1);
    stepFrames(1);
    EXPECT_TRUE(Input::getKeyDown("G"));
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    // The release is held back for a frame, so the press gets a frame of its own.
    EXPECT_FALSE(Input::getKeyUp("G"));
    stepFrames(1);
    EXPECT_TRUE(Input::getKeyUp("G"));
    EXPECT_TRUE(Input::getMouseButtonUp(1));
    EXPECT_FALSE(Input::getMouseButton(1));
}

TEST_F(InputTest, MouseAxesLastOneFrame) {
    InputFeed::mouseAxes(2, -3);
    stepFrames(1);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 2);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -3);
    // No movement is fed for this frame, so the axis must drop to 0 and not repeat the last delta.
    stepFrames(1);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0);
}

TEST_F(InputTest, FirstTouchDrivesMouseButtonZero) {
    InputFeed::touches({{0, Vec2(100, 200), Vec2(0), TouchPhase::Began},
                        {1, Vec2(900, 50), Vec2(0), TouchPhase::Began}});
    stepFrames(1);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));

    // Without a new list the fingers rest where they are.
    stepFrames(1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));

    InputFeed::touches({{0, Vec2(110, 200), Vec2(10, 0), TouchPhase::Moved},
                        {1, Vec2(900, 50), Vec2(0), TouchPhase::Stationary}});
    stepFrames(1);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(10, 0));
    EXPECT_EQ(Input::mousePosition(), Vec2(110, 200));

    InputFeed::touches({{0, Vec2(110, 200), Vec2(0), TouchPhase::Ended},
                        {1, Vec2(900, 50), Vec2(0), TouchPhase::Stationary}});
    stepFrames(1);
    // The ended finger still belongs to this frame, which lets the release be seen before the
    // touch leaves the list.
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_FALSE(Input::getMouseButton(0));
    stepFrames(1);
    EXPECT_EQ(Input::touchCount(), 1) << "an ended touch is gone the frame after";
    EXPECT_FALSE(Input::getMouseButton(0)) << "only the first touch drives the mouse";
}

TEST_F(InputTest, ScreenSizeHoldsAtOnceAndAFreshEngineStartsClean) {
    EXPECT_EQ(Input::screenWidth(), 1920);
    InputFeed::screenSize(800, 600);
    InputFeed::keyDown("R");
    EXPECT_EQ(Input::screenWidth(), 800);
    EXPECT_EQ(Input::screenHeight(), 600);
    // Takes up the queued key, so R is held when the second engine is made.
    stepFrames(1);
    {
        // While this engine lives, the static calls must answer with the default size and no held
        // key, although the fixture's engine still exists.
        Engine other;
        EXPECT_EQ(Input::screenWidth(), 1920);
        EXPECT_FALSE(Input::getKey("R"));
    }
}

} // namespace
} // namespace tether
