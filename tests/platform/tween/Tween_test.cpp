/*
 * Checks when tweens start, step and finish, and what they write to transforms and UI components.
 * Time moves only as a test steps frames of 0.02 s, so durations turn into exact frame counts,
 * such as 10 frames for 0.2 s. A tween is started between frames, from a Starter hook inside a
 * frame, or from another tween's completion, and its callbacks note frame, time and value for the
 * test to compare. The later tests cover destroyed owners, throwing callbacks, rounding over long
 * runs and the easing curves.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace tether::testing {
namespace {

// Runs a function from one hook, once, in the frame it is armed for.
class Starter : public Component {
  public:
    std::function<void()> inUpdate, inLateUpdate;
    void update() override {
        // The slot is emptied before the call, so the function may arm the same slot again for the
        // next frame. Clearing it afterwards would wipe out what the function had just set.
        if (auto f = std::exchange(inUpdate, nullptr)) f();
    }
    void lateUpdate() override {
        if (auto f = std::exchange(inLateUpdate, nullptr)) f();
    }
};

struct Event {
    std::string what;
    int64_t frame;
    double time;
    float value;
};

class TweenTest : public EngineFixture {
  protected:
    std::vector<Event> events;
    void record(const std::string& what, float value = 0) {
        events.push_back({what, engine.frameCount(), engine.time(), value});
    }
    // Gives the first event of that name, or null. The pointer leads into the events vector, so it
    // is good only until the next record, which may move the elements.
    const Event* find(const std::string& what) const {
        for (auto& e : events)
            if (e.what == what) return &e;
        return nullptr;
    }
    Tween recordedValue(Object& owner, float from, float to, float d) {
        return Tweens::value(owner, from, to, d)
            .onStart([this] { record("start"); })
            .onUpdate([this](float v) { record("update", v); })
            .onComplete([this] { record("complete"); });
    }
};

TEST_F(TweenTest, ValueTweenStartedInUpdateCompletesExactlyItsDurationLater) {
    auto& go = object("Button");
    auto& starter = go.addComponent<Starter>();
    stepFrames(3);
    starter.inUpdate = [&] { recordedValue(go, 0, 1, 0.2f); };
    stepFrames(1);
    const int64_t clickFrame = engine.frameCount();
    const double clickTime = engine.time();

    // Start step in the click frame's tweens phase: no time has passed yet.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, "start");
    EXPECT_EQ(events[0].frame, clickFrame);
    EXPECT_EQ(events[1].what, "update");
    EXPECT_FLOAT_EQ(events[1].value, 0);

    // Five frames are 0.1 s, half the duration, so the value is 0.5. Four more make 0.18 s, where
    // the tween must still be running, and the tenth ends it.
    stepFrames(5);
    EXPECT_NEAR(events.back().value, 0.5f, 1e-5);
    EXPECT_EQ(find("complete"), nullptr);
    stepFrames(4);
    EXPECT_EQ(find("complete"), nullptr);
    stepFrames(1);
    const Event* done = find("complete");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->frame, clickFrame + 10);
    EXPECT_NEAR(done->time - clickTime, 0.2, Time::kEpsilon);
    // The last update carries the exact end value, right before completion.
    EXPECT_EQ(events[events.size() - 2].value, 1.0f);
    EXPECT_EQ(Tweens::liveCount(), 0u);
}

TEST_F(TweenTest, StartMomentDependsOnWhereInTheFrameTheTweenStarts) {
    auto& go = object("Timer");
    auto& starter = go.addComponent<Starter>();
    stepFrames(2);

    struct Case {
        const char* where;
        std::function<void(std::function<void()>)> arm;
    };
    double started = 0;
    int64_t completeFrame = 0;
    double completeTime = 0;
    auto begin = [&] {
        started = engine.time();
        Tweens::value(go, 0, 1, 0.1f).onComplete([&] {
            completeFrame = engine.frameCount();
            completeTime = engine.time();
        });
    };
    // Each case hands begin to a different place. The first two run it in a hook of the next
    // frame, the third calls it at once, when the clock still shows the last finished frame, and
    // the fourth runs it in the tweens phase, as a tween of zero duration completes.
    const Case cases[] = {
        {"update", [&](auto f) { starter.inUpdate = f; }},
        {"lateUpdate", [&](auto f) { starter.inLateUpdate = f; }},
        {"between frames", [&](auto f) { f(); }},
        {"another tween's completion",
         [&](auto f) { starter.inUpdate = [&, f] { Tweens::value(go, 0, 1, 0).onComplete(f); }; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Cleared so that a completion left from the previous case cannot pass for this one. The
        // 11 frames stepped below are more than the 5 that 0.1 s needs.
        completeFrame = 0;
        c.arm(begin);
        stepFrames(1);
        stepFrames(10);
        ASSERT_NE(completeFrame, 0);
        EXPECT_NEAR(completeTime - started, 0.1, Time::kEpsilon);
    }
}

TEST_F(TweenTest, TweenStartedInACompletionCallbackStartsInTheSamePhase) {
    auto& go = object("Chain");
    int64_t firstDone = 0, secondStart = 0, secondDone = 0;
    Tweens::value(go, 0, 1, 0.2f).onComplete([&] {
        firstDone = engine.frameCount();
        Tweens::value(go, 0, 1, 0.5f)
            .onStart([&] { secondStart = engine.frameCount(); })
            .onComplete([&] { secondDone = engine.frameCount(); });
    });
    // The first tween ends at frame 10 and the second starts in that same frame. Its 0.5 s are 25
    // frames, which gives 35; a start put off to the next frame would show as 11.
    stepFrames(40);
    EXPECT_EQ(firstDone, 10);
    EXPECT_EQ(secondStart, 10);
    EXPECT_EQ(secondDone, 35); // 0.2 s + 0.5 s after the first started
}

TEST_F(TweenTest, PingPongRunsThereAndBackPerLoop) {
    auto& go = object("Pulse");
    struct Case {
        int loops;
        int frames;
    };
    for (Case c : {Case{1, 10}, Case{2, 20}}) {
        SCOPED_TRACE(c.loops);
        go.transform().setLocalScale(Vec3(1));
        int64_t done = 0;
        const int64_t begin = engine.frameCount();
        Tweens::scale(go.transform(), Vec3(1.2f), 0.1f).pingPong(c.loops).onComplete([&] {
            done = engine.frameCount();
        });
        // One way takes 5 frames, so the peak of 1.2 comes here. Three frames into the way back,
        // 0.06 of 0.1 s, the scale is 1.2 - 0.6 x 0.2 = 1.08.
        stepFrames(5);
        EXPECT_NEAR(go.transform().localScale().x, 1.2f, 1e-5);
        stepFrames(3);
        EXPECT_NEAR(go.transform().localScale().x, 1.08f, 1e-5);
        // Eight frames of the case have been stepped above; this runs the rest.
        stepFrames(c.frames - 8);
        EXPECT_EQ(done, begin + c.frames);
        EXPECT_EQ(go.transform().localScale(), Vec3(1));
    }
}

TEST_F(TweenTest, TwoTweensDriveOneValueUntilEachEnds) {
    auto& go = object("Car");
    int completions = 0;
    Tweens::moveY(go.transform(), 10, 0.2f).onComplete([&] { ++completions; });
    stepFrames(5);
    Tweens::moveY(go.transform(), -10, 0.2f).onComplete([&] { ++completions; });
    // The second starts from where the first left the car (6 at its start
    // step) and, started later, writes after the first in every frame.
    stepFrames(5);
    EXPECT_EQ(completions, 1);
    // At frame 10 the second tween is halfway from 6 to -10, so y is 6 - 8 = -2. The first writes
    // its end value of 10 in the same frame and is overwritten.
    EXPECT_NEAR(go.transform().position().y, -2, 1e-4);
    stepFrames(5);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(go.transform().position().y, -10);
}

TEST_F(TweenTest, AxisMoveLeavesTheOtherAxesToWhoeverMovesThem) {
    auto& door = object("Door");
    door.transform().setPosition(Vec3(1, 2, 3));
    Tweens::moveX(door.transform(), 5, 0.2f);
    stepFrames(5);
    // Halfway through, y and z are changed from outside while x is kept as the tween left it. A
    // tween that wrote the whole position would bring back 2 and 3.
    door.transform().setPosition(Vec3(door.transform().position().x, 7, 8));
    stepFrames(5);
    EXPECT_EQ(door.transform().position(), Vec3(5, 7, 8));
}

TEST_F(TweenTest, RotateYawTurnsTheShorterWayAndKeepsTheOtherAngles) {
    struct Case {
        float startYaw, targetYaw, midYaw;
    };
    // From 350 to 60 the short way is +70 through zero, so the middle is 385, that is 25. From 0
    // to 270 it is -90, so the middle is -45, read back as 315.
    for (Case c : {Case{350, 60, 25}, Case{100, 60, 80}, Case{0, 270, 315}}) {
        SCOPED_TRACE(c.startYaw);
        auto& cam = object("Camera");
        cam.transform().setEulerAngles(Vec3(10, c.startYaw, 0));
        Tweens::rotateYaw(cam.transform(), c.targetYaw, 0.2f);
        stepFrames(5);
        EXPECT_NEAR(cam.transform().eulerAngles().y, c.midYaw, 1e-2);
        EXPECT_NEAR(cam.transform().eulerAngles().x, 10, 1e-2);
        stepFrames(5);
        EXPECT_NEAR(cam.transform().eulerAngles().y, c.targetYaw, 1e-2);
    }
}

TEST_F(TweenTest, TweenOnADestroyedObjectEndsQuietly) {
    auto& go = object("Shard");
    int updates = 0, completions = 0;
    Tweens::value(go, 0, 1, 0.5f).onUpdate([&](float) { ++updates; }).onComplete([&] {
        ++completions;
    });
    Tweens::move(go.transform(), Vec3(5), 0.5f);
    stepFrames(3);
    engine.destroy(go); // at the end of the next frame
    stepFrames(1);
    // Read after the frame that destroys the object, since the tween may still step in that frame.
    // The 30 frames that follow go past the 0.5 s end, so a surviving tween would have completed.
    const int before = updates;
    stepFrames(30);
    EXPECT_EQ(updates, before);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::liveCount(), 0u);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndEndsOnlyItsTween) {
    auto& go = object("Faulty");
    int otherCompletions = 0;
    Tweens::value(go, 0, 1, 0.1f).onUpdate([](float) { throw std::runtime_error("bad step"); });
    Tweens::value(go, 0, 1, 0.1f).onComplete([&] { ++otherCompletions; });
    stepFrames(10);
    // The callback throws whenever it is called, so a single log line over 10 frames shows that
    // the tween was dropped after its first failure.
    EXPECT_EQ(log.count("bad step in a tween callback"), 1);
    EXPECT_EQ(otherCompletions, 1);
}

TEST_F(TweenTest, LongPingPongDoesNotDrift) {
    auto& cam = object("Swing");
    int64_t done = 0;
    Tweens::value(cam, 0, 1, 8).pingPong(20).onComplete([&] { done = engine.frameCount(); });
    stepFrames(16000); // 20 loops of 2 x 8 s at 0.02 s
    // The exact frame is asked for, because a small error carried from one leg to the next would
    // add up over 40 legs and move the end by a frame or more.
    EXPECT_EQ(done, 16000);
}

TEST_F(TweenTest, FadeAndAnchoredMoveDriveTheUiValues) {
    auto& panel = object("Panel");
    auto& group = panel.addComponent<CanvasGroup>();
    auto& rect = panel.addComponent<RectTransform>();
    group.alpha = 1;
    rect.anchoredPosition = Vec3(100, 20, 0);
    Tweens::fade(group, 0, 0.5f);
    Tweens::anchorPos(rect, Vec3(0, 20, 0), 0.5f);
    // 0.2 of 0.5 s is 40 percent of the way: alpha goes from 1 to 0.6 and x from 100 to 60.
    stepSeconds(0.2);
    EXPECT_NEAR(group.alpha, 0.6f, 1e-5);
    EXPECT_NEAR(rect.anchoredPosition.x, 60, 1e-4);
    stepSeconds(0.3);
    EXPECT_EQ(group.alpha, 0);
    EXPECT_EQ(rect.anchoredPosition, Vec3(0, 20, 0));
}

TEST_F(TweenTest, EasingKeepsTheEnds) {
    // Walks the enum by number, which relies on OutBounce being its last value; an easing added
    // after it would not be tested here.
    for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(applyEase(static_cast<Ease>(e), 0), 0);
        EXPECT_EQ(applyEase(static_cast<Ease>(e), 1), 1);
    }
    EXPECT_FLOAT_EQ(applyEase(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(applyEase(Ease::Linear, 0.3f), 0.3f);
}

} // namespace
} // namespace tether::testing
