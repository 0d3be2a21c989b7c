/*
 * Tests text that is typed into a widget one character at a time, sped up by holding the mouse
 * button and closed by a press once complete. Timing is measured in frames up to a log line, and
 * the scale of the parent object shows whether it has closed.
 */
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "ui/TypeText.h"

namespace tether::testing {
namespace {

class TypeTextTest : public EngineFixture {
  protected:
    TypeTextTest() { InputFeed::reset(); }
    ~TypeTextTest() override { InputFeed::reset(); }
    GameObject& intro = object("Intro");
    GameObject& label = object("Story", &intro);
    Text& widget = label.addComponent<Text>();

    // Typing appends to what the widget already holds, as the "> " prefix shows.
    TypeText& typer(const char* text) {
        auto& t = intro.addComponent<TypeText>();
        t.text = text;
        t.Parent = &intro;
        t.txtComponent = &widget;
        return t;
    }
    // Frames until "Typing is Complete" is logged.
    int framesToComplete(int limit) {
        for (int f = 1; f <= limit; ++f) {
            stepFrames(1);
            if (log.contains("Typing is Complete")) return f;
        }
        return -1;
    }
};

TEST_F(TypeTextTest, TenCharactersTakeTenDelaysPlusTwoFrameEnds) {
    struct Case {
        const char* name;
        bool hold;
        double dt;
        int frames; // 1 frame to the first frame end, then 10 delays
    };
    // Unheld, a 0.1 s delay is 5 frames of 0.02 s, 50 for ten characters. Held, 0.03 s is 3 frames
    // of 0.01 s, 30 in all.
    for (Case c : {Case{"not touching", false, 0.02, 1 + 50}, Case{"held", true, 0.01, 1 + 30}}) {
        SCOPED_TRACE(c.name);
        dt = c.dt;
        log.lines.clear();
        widget.text = "> ";
        auto& t = typer("0123456789");
        if (c.hold) InputFeed::mouseDown(0);
        EXPECT_EQ(framesToComplete(200), c.frames);
        EXPECT_EQ(widget.text, "> 0123456789");
        EXPECT_TRUE(t.complete());
        stepFrames(20);
        EXPECT_EQ(log.count("Typing is Complete"), 1);
        InputFeed::mouseUp(0);
        stepFrames(1);
        // The finished typer is removed so that the next case runs with only its own on the shared
        // objects.
        engine.destroy(t);
        stepFrames(1);
    }
}

TEST_F(TypeTextTest, TapsSpeedTypingUpAndOnlyCloseOnceComplete) {
    auto& t = typer("abc");
    stepFrames(2);
    InputFeed::mouseDown(0);
    stepFrames(1);
    EXPECT_FLOAT_EQ(t.typeDelay, 0.03f);
    InputFeed::mouseUp(0);
    stepFrames(1);
    EXPECT_FLOAT_EQ(t.typeDelay, 0.1f);
    stepFrames(30);
    EXPECT_EQ(intro.transform().localScale(), Vec3(1)); // taps during typing never close
    ASSERT_TRUE(t.complete());
    InputFeed::mouseDown(0);
    stepSeconds(0.6);
    EXPECT_EQ(intro.transform().localScale(), Vec3(0));
}

TEST_F(TypeTextTest, EmptyTextCompletesAfterTwoFrameEnds) {
    auto& t = typer("");
    stepFrames(1);
    EXPECT_FALSE(t.complete());
    stepFrames(1);
    EXPECT_TRUE(t.complete());
    EXPECT_EQ(log.count("Typing is Complete"), 1);
}

} // namespace
} // namespace tether::testing
