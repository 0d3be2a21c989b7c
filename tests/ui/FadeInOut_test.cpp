/*
 * Drives a fading panel through its button and by direct calls, and checks when it starts and
 * completes, its opacity on the way and its flags at the end. The names run against the look:
 * Fade_Out_Method raises the opacity to 1 and Fade_In_Method lowers it to 0. A button press goes
 * through a pulse first, while a direct call starts fading without one. Listeners write each event
 * with its frame number into one list, which the tests compare with expected timings.
 */
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "support/AdTrace.h"
#include "support/EngineFixture.h"
#include "ui/FadeInOut.h"

namespace tether::testing {
namespace {

// Member order matters here, because each initializer uses objects declared above it.
class FadeInOutTest : public EngineFixture {
  protected:
    GameObject& panel = object("MessageBox");
    CanvasGroup& group = panel.addComponent<CanvasGroup>();
    GameObject& btnObject = object("ShowButton"); // outside the faded group
    Button& button = btnObject.addComponent<Button>();
    std::vector<std::string> events;

    // With show and hide both false the button gets no role, and the test calls the fade methods
    // itself.
    FadeInOut& add(bool show, bool hide, bool startOnEnable = false) {
        auto& f = panel.addComponent<FadeInOut>();
        f.FadeOut = show;
        f.FadeIn = hide;
        f.StartOnEnble = startOnEnable;
        f.btn = &button;
        f.obj = &group;
        f.onStart.addListener([this] { record("start"); });
        // The flags are read inside the handler, so an entry shows their state at that moment: "i"
        // for interactable, "b" for blocking raycasts. A trailing "busy" would mean the busy state
        // outlived the fade.
        f.onComplete.addListener([this, &f] {
            record(std::string("complete ") + (group.interactable ? "i" : "-") +
                   (group.blocksRaycasts ? "b" : "-") + (f.busy() ? " busy" : ""));
        });
        return f;
    }
    void record(const std::string& what) {
        events.push_back(std::to_string(engine.frameCount()) + " " + what);
    }
};

TEST_F(FadeInOutTest, ShowRolePanelStartsHiddenAndItsButtonIsBusyForPulsePlusFade) {
    auto& fade = add(true, false);
    stepFrames(1);
    EXPECT_EQ(group.alpha, 0);
    EXPECT_FALSE(group.interactable);
    EXPECT_FALSE(group.blocksRaycasts);

    button.press(); // between frames 1 and 2
    stepFrames(9);
    button.press(); // during the pulse: ignored
    // The pulse takes 0.2 s, ten frames of 0.02 s, and so covers frames 2 to 11.
    stepFrames(1);  // frame 11: the pulse ends and the fade starts
    EXPECT_TRUE(group.interactable);
    EXPECT_TRUE(group.blocksRaycasts);
    stepFrames(12);
    // Twelve frames are 0.24 s of the 0.5 s fade, giving 0.48. The full 25 frames after frame 11
    // end at frame 36.
    EXPECT_NEAR(group.alpha, 0.48f, 1e-5);
    button.press(); // during the fade: ignored
    stepFrames(13);
    EXPECT_TRUE(fade.busy() == false);
    EXPECT_EQ(group.alpha, 1);
    const std::vector<std::string> expected = {"11 start", "36 complete ib"};
    EXPECT_EQ(events, expected);

    button.press(); // works again once the fade has completed
    stepFrames(40);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(FadeInOutTest, HideEndsWithFlagsClearedAfterTheCompletionHandlers) {
    add(false, false);
    stepFrames(1);
    panel.getComponent<FadeInOut>()->Fade_In_Method();
    stepSeconds(0.24);
    // A direct call already moves on its first frame: frames 2 to 13 are twelve steps, 1 - 0.48 =
    // 0.52, and the 25th step is frame 26.
    EXPECT_NEAR(group.alpha, 0.52f, 1e-5);
    stepSeconds(0.26);
    const std::vector<std::string> expected = {"2 start", "26 complete ib"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(group.alpha, 0);
    EXPECT_FALSE(group.interactable);
    EXPECT_FALSE(group.blocksRaycasts);
}

TEST_F(FadeInOutTest, StartOnEnableMovesTheHidesStartToEnabling) {
    auto& fade = add(false, false, true);
    // The first enabling happened in add(), before the listener: enable again.
    fade.setEnabled(false);
    fade.setEnabled(true);
    EXPECT_EQ(events.size(), 1u);
    fade.Fade_In_Method();
    stepSeconds(0.5);
    fade.Fade_Out_Method();
    stepSeconds(0.5);
    int starts = 0;
    for (auto& e : events)
        starts += e.find("start") != std::string::npos;
    EXPECT_EQ(starts, 2); // the enabling and the show, not the hide
}

TEST_F(FadeInOutTest, DirectCallsIgnoreBusyAndOverlap) {
    auto& fade = add(true, false);
    stepFrames(1);
    button.press();
    stepFrames(12); // the button's fade is running
    fade.Fade_In_Method();
    fade.Fade_Out_Method();
    stepSeconds(1);
    int completes = 0;
    for (auto& e : events)
        completes += e.find("complete") != std::string::npos;
    // The button's fade and both direct calls each run to completion; none cancels another.
    EXPECT_EQ(completes, 3);
    EXPECT_FALSE(fade.busy());
}

TEST_F(FadeInOutTest, BothRolesOnOneClickRunOnlyTheShow) {
    add(true, true);
    stepFrames(1);
    button.press();
    stepSeconds(1);
    EXPECT_EQ(group.alpha, 1); // no hide followed
    // One start and one complete; a hide would have added its own events.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(FadeInOutTest, MissingGroupSkipsOpacityButRunsTweensAndEvents) {
    auto& fade = add(false, false);
    fade.obj = nullptr;
    fade.Fade_Out_Method();
    stepSeconds(0.5);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(group.alpha, 1);
}

TEST_F(FadeInOutTest, EveryFadeOffersTheAppOpenAdAndTheHideButtonTwice) {
    configureSdk(R"({"latency": 0})");
    object("Ads").addComponent<AdController>();
    auto& fade = add(false, true);
    stepFrames(3);
    AdTrace trace;
    const char* offer = "\"sdk\":\"ready\",\"format\":\"appOpen\"";
    fade.Fade_Out_Method();
    EXPECT_EQ(trace.count(offer), 1);
    fade.Fade_In_Method();
    EXPECT_EQ(trace.count(offer), 2);
    stepSeconds(1);
    button.press();
    stepSeconds(0.2);
    // The single press raises the count from 2 to 4 by the time its 0.2 s pulse is over.
    EXPECT_EQ(trace.count(offer), 4);
}

} // namespace
} // namespace tether::testing
