/*
 * Opens a panel with Fade_Out and checks that a tap closes it only once a delayed call has armed
 * it. Simulated mouse input and stepped frames stand for the player and the clock.
 */
#include "platform/input/Input.h"
#include "support/EngineFixture.h"
#include "ui/Panel.h"

namespace tether::testing {
namespace {

class PanelTest : public EngineFixture {
  protected:
    // The input feed is static state shared between tests, so it is reset on both sides of each
    // one.
    PanelTest() { InputFeed::reset(); }
    ~PanelTest() override { InputFeed::reset(); }
    GameObject& go = object("LevelComplete");
    Panel& panel = go.addComponent<Panel>();
    // Press and release get a frame each so that both are seen.
    void tap() {
        InputFeed::mouseDown(0);
        stepFrames(1);
        InputFeed::mouseUp(0);
        stepFrames(1);
    }
};

TEST_F(PanelTest, OpensFromNothingAndClosesOnATapOnlyAfterTwoSeconds) {
    go.transform().setLocalScale(Vec3(0));
    go.setActive(false);
    panel.Fade_Out();
    stepFrames(1);
    EXPECT_TRUE(go.activeSelf()); // activated at the tween's start step
    stepFrames(4);
    EXPECT_EQ(go.transform().localScale(), Vec3(1));

    tap(); // within 2 s of the opening: stays open
    stepSeconds(1);
    EXPECT_TRUE(go.activeSelf());
    stepSeconds(1);
    EXPECT_TRUE(panel.armed());
    tap();
    stepFrames(5);
    EXPECT_EQ(go.transform().localScale(), Vec3(0));
    EXPECT_FALSE(go.activeSelf());
}

TEST_F(PanelTest, OpeningTwiceSchedulesOneArming) {
    panel.Fade_Out();
    stepFrames(5);
    EXPECT_TRUE(panel.isInvoking("InvokeClick"));
    stepSeconds(1);
    panel.Fade_Out();
    stepFrames(5);
    // At 2.2 s the first arming has run, while one queued by the second opening at 1.1 s would
    // still be pending.
    stepSeconds(1); // the first arming is due now; no second one was queued
    EXPECT_TRUE(panel.armed());
    EXPECT_FALSE(panel.isInvoking());
}

TEST_F(PanelTest, NoClickingKeepsItOpen) {
    panel.noClicking = true;
    panel.Fade_Out();
    stepSeconds(3);
    tap();
    stepSeconds(1);
    EXPECT_TRUE(go.activeSelf());
    EXPECT_EQ(go.transform().localScale(), Vec3(1));
}

} // namespace
} // namespace tether::testing
