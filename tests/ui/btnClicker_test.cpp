/*
 * Tests a button helper with two modes: a plain click that pulses the button and then fires
 * onClick, and a toggle that scales it up or down and fires OnActive or OnDeactive. Input during
 * either animation must be ignored. Some clicks go through the event system, others call press
 * directly.
 */
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "support/EngineFixture.h"
#include "ui/btnClicker.h"

namespace tether::testing {
namespace {

class BtnClickerTest : public EngineFixture {
  protected:
    GameObject& go = object("GetButton");
    Button& button = go.addComponent<Button>();
    btnClicker& clicker = go.addComponent<btnClicker>();

    // A click sent this way is handled in the next frame's input phase. The assertion leaves only
    // this helper, not the calling test.
    void click() {
        std::string why;
        ASSERT_TRUE(EventSystem::click(go, why)) << why;
    }
};

TEST_F(BtnClickerTest, PlainClickPulsesThenFiresOnceAfterPointTwoSeconds) {
    std::vector<int64_t> fired;
    clicker.onClick.addListener([&] { fired.push_back(engine.frameCount()); });
    stepFrames(1);
    click();
    stepFrames(1); // the click arrives in this frame's input phase
    const int64_t clickFrame = engine.frameCount();
    stepFrames(5);
    // Halfway through the ten-frame pulse the scale peaks at 1.2; the event follows at frame 10,
    // back at scale 1.
    EXPECT_NEAR(go.transform().localScale().x, 1.2f, 1e-5);
    click(); // ignored: the pulse is running
    stepFrames(5);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], clickFrame + 10);
    EXPECT_EQ(go.transform().localScale(), Vec3(1));
    EXPECT_FALSE(clicker.busy());
    stepFrames(20);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(BtnClickerTest, BusyIsClearedBeforeTheEventSoAHandlerCanClickAgain) {
    int fired = 0;
    clicker.onClick.addListener([&] {
        // Only the first call presses again, otherwise the handler would restart the pulse for
        // good. Twenty frames hold exactly two pulses.
        if (++fired == 1) button.press();
    });
    stepFrames(1);
    button.press();
    stepFrames(20);
    EXPECT_EQ(fired, 2);
}

TEST_F(BtnClickerTest, ToggleGrowsAndShrinksToAbsoluteScales) {
    clicker.useToggle = true;
    go.transform().setLocalScale(Vec3(3)); // the designers' scale is not kept
    int active = 0, inactive = 0;
    clicker.OnActive.addListener([&] { ++active; });
    clicker.OnDeactive.addListener([&] { ++inactive; });
    stepFrames(1);

    button.press();
    stepFrames(3);
    button.press(); // during the tween: ignored, the state does not flip
    stepFrames(2);
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(clicker.toggled());
    // The target is 1.2 itself, not 3 times 1.2, and shrinking ends at 1.
    EXPECT_EQ(go.transform().localScale(), Vec3(1.2f));
    stepFrames(10);
    EXPECT_EQ(go.transform().localScale(), Vec3(1.2f)); // stays enlarged

    button.press();
    stepFrames(5);
    EXPECT_EQ(inactive, 1);
    EXPECT_FALSE(clicker.toggled());
    EXPECT_EQ(go.transform().localScale(), Vec3(1));
}

TEST_F(BtnClickerTest, ModeIsChosenOnceAndNeedsAButton) {
    stepFrames(1);
    clicker.useToggle = true; // too late: plain mode was chosen before the first frame
    int plain = 0;
    clicker.onClick.addListener([&] { ++plain; });
    button.press();
    stepFrames(10);
    EXPECT_EQ(plain, 1);

    // Without a Button the component stays idle and logs nothing.
    auto& bare = object("NoButton").addComponent<btnClicker>();
    stepFrames(1);
    EXPECT_FALSE(bare.busy());
    EXPECT_TRUE(log.lines.empty());
}

} // namespace
} // namespace tether::testing
