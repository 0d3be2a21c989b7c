/*
 * Pins down the order in which the engine runs hooks, routines and delayed calls within a frame,
 * and what happens when a component is enabled midway or a hook throws. The tests of order let
 * Recorder components write to the shared journal, step frames and compare what take returns.
 * Fixed steps are counted by a component of their own, and failures are read from the fixture's
 * log.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Routine.h"
#include "support/EngineFixture.h"

namespace tether::testing {
namespace {

class FrameOrder : public EngineFixture {
  protected:
    FrameOrder() {
        registerTestTypes();
        journal().clear();
    }
    // Empties the journal as it reads it, so a check sees only the hooks that ran since the one
    // before.
    std::vector<std::string> take() {
        auto j = journal();
        journal().clear();
        return j;
    }
};

class RoutineRecorder : public Recorder {
  public:
    // The routine runs at once up to its first wait, so its first note follows start directly,
    // while a delay of 0 still puts Ping off until after update.
    void start() override {
        Recorder::start();
        startRoutine(nextFrameThenEnd());
        invoke("Ping", 0);
    }
    // Begun in start, the wait for the next frame ends within the same frame: the routine resumes
    // after update and before the delayed call. The second wait then resumes it after lateUpdate.
    Routine nextFrameThenEnd() {
        note("routine begins");
        co_await nextFrame();
        note("routine after next frame");
        co_await endOfFrame();
        note("routine at end of frame");
    }
};

TEST_F(FrameOrder, PhasesOfTheFirstFrameRunInDocumentedOrder) {
    TypeRegistry::global().component<RoutineRecorder, Recorder>("TestRoutineRecorder");
    GameObject& o = object("O");
    o.addComponent<RoutineRecorder>();
    EXPECT_EQ(take(), (std::vector<std::string>{"r.awake", "r.onEnable"}));
    stepFrames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"r.start", "r.routine begins", "r.fixedUpdate",
                                                "r.update", "r.routine after next frame", "r.Ping",
                                                "r.lateUpdate", "r.routine at end of frame"}));
    // The start, the routine and the single Ping are spent, which leaves the three hooks that run
    // in each frame.
    stepFrames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"r.fixedUpdate", "r.update", "r.lateUpdate"}));
}

TEST_F(FrameOrder, ActivationCreatesInHierarchyOrderAndSkipsEnableOfDisabledComponents) {
    GameObject& root = object("Root");
    root.setActive(false);
    GameObject& child = object("Child", &root);
    // The child's component is added first, so the expected order shows that the hierarchy decides
    // and not the time of adding.
    child.addComponent<Recorder>().label = "child";
    root.addComponent<Recorder>().label = "root";
    auto& off = root.addComponent<Recorder>();
    off.label = "off";
    off.setEnabled(false);
    EXPECT_TRUE(take().empty()) << "nothing runs on an inactive object";

    // A component gets both awake and onEnable before the next one has its turn. The disabled one
    // gets awake alone, and the next frame gives it no start between those of root and child.
    root.setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"root.awake", "root.onEnable", "off.awake",
                                                "child.awake", "child.onEnable"}));
    stepFrames(1);
    auto frame = take();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "off.update"), 0);
    EXPECT_EQ(frame[0], "root.start");
    EXPECT_EQ(frame[1], "child.start");
}

TEST_F(FrameOrder, ComponentEnabledDuringUpdateStartsNextFrame) {
    struct Spawner : Recorder {
        GameObject* target = nullptr;
        void update() override {
            Recorder::update();
            // Clearing target makes the activation happen only once.
            if (target) target->setActive(true), target = nullptr;
        }
    };
    GameObject& late = object("Late");
    late.setActive(false);
    late.addComponent<Recorder>().label = "late";
    GameObject& s = object("S");
    s.addComponent<Spawner>().target = &late;
    stepFrames(1);
    // The late component is enabled at once, but its update and lateUpdate wait until start has
    // run, at the head of the next frame.
    auto frame1 = take();
    EXPECT_NE(std::find(frame1.begin(), frame1.end(), "late.onEnable"), frame1.end());
    EXPECT_EQ(std::find(frame1.begin(), frame1.end(), "late.update"), frame1.end());
    EXPECT_EQ(std::find(frame1.begin(), frame1.end(), "late.lateUpdate"), frame1.end());
    stepFrames(1);
    auto frame2 = take();
    EXPECT_EQ(frame2[0], "late.start");
    EXPECT_NE(std::find(frame2.begin(), frame2.end(), "late.update"), frame2.end());
}

TEST_F(FrameOrder, FixedStepsFollowTheClockExactly) {
    struct Count : Component {
        int steps = 0;
        void fixedUpdate() override { ++steps; }
    };
    auto& c = object("C").addComponent<Count>();
    struct Case {
        double dt;
        int frames;
        int steps;
    };
    // The fixed step is 0.02 s. Ten frames of 0.05 s last 0.5 s and give 25 steps, so the half
    // step left over by one frame has to be carried into the next. Sixty frames of 1/60 s must
    // give 50, with none lost to rounding.
    for (Case k :
         {Case{0.02, 50, 50}, Case{0.05, 10, 25}, Case{1.0 / 60, 60, 50}, Case{0.01, 10, 5}}) {
        // A new engine starts its clock at 0, so no remainder passes from one case to the next.
        Engine fresh;
        auto& counter = fresh.createObject("C").addComponent<Count>();
        fresh.stepFrames(k.frames, k.dt);
        EXPECT_EQ(counter.steps, k.steps) << "dt " << k.dt;
    }
    (void)c;
}

TEST_F(FrameOrder, HookThatThrowsIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        Ref<GameObject> missing;
        // The handle is empty, and using it throws.
        void update() override { missing->setActive(false); }
    };
    object("Bad").addComponent<Thrower>();
    object("Good").addComponent<Recorder>();
    stepFrames(2);
    int updates = 0;
    for (auto& e : take())
        updates += e == "r.update";
    EXPECT_EQ(updates, 2);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_NE(log.lines[0].text.find("update on /Bad"), std::string::npos) << log.lines[0].text;
}

TEST_F(FrameOrder, HookThatThrowsSomethingOtherThanAnExceptionIsLoggedToo) {
    struct Odd : Component {
        // Neither an int nor a string literal derives from std::exception, so a handler for that
        // type alone would let them through.
        void update() override { throw 42; }
        void start() override { throw "start"; }
    };
    object("Odd").addComponent<Odd>();
    stepFrames(2);
    // A start that throws is not tried again: it is logged once in two frames, and update runs all
    // the same.
    EXPECT_EQ(log.count("unknown error in Component.start on /Odd"), 1);
    EXPECT_EQ(log.count("unknown error in Component.update on /Odd"), 2);
}

TEST_F(FrameOrder, OnlyComponentsThatOverrideAHookAreListed) {
    EXPECT_EQ(hookMaskOf<Quiet>(), 0u);
    // Recorder overrides awake, start and the enable hooks too, but they add no bit: the mask
    // tells which components a frame has to visit.
    EXPECT_EQ(hookMaskOf<Recorder>(), uint32_t(HookUpdate | HookFixedUpdate | HookLateUpdate));
}

} // namespace
} // namespace tether::testing
