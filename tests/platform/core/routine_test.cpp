/*
 * Checks when routines and delayed calls resume, in what order, and what ends them. Waiter and
 * Labeller are components whose coroutines write down a frame number or a label when they wake;
 * the tests step a known number of frames and compare those records. Times are game time, at 0.02
 * s a frame unless a case sets its own. Both kinds of work belong to a component: they go on while
 * it is disabled and end when it is destroyed, and routines also end when its object is
 * deactivated.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace tether::testing {
namespace {

class Waiter : public Component {
  public:
    std::vector<int64_t> resumedAt;
    Routine waitTwice(double seconds) {
        co_await waitSeconds(seconds);
        resumedAt.push_back(Time::frameCount());
        co_await waitSeconds(seconds);
        resumedAt.push_back(Time::frameCount());
    }
    Routine untilFlag(bool* flag) {
        // The wait holds a copy of the pointer, so the flag itself has to outlive the routine.
        co_await waitUntil([flag] { return *flag; });
        resumedAt.push_back(Time::frameCount());
    }
    Routine forever() {
        for (;;) {
            co_await nextFrame();
            resumedAt.push_back(Time::frameCount());
        }
    }
};

// Routines that write a label to a shared list when they resume.
class Labeller : public Component {
  public:
    std::vector<std::string>* out = nullptr;
    // label is taken by value because a coroutine keeps its parameters across waits; a reference
    // to the caller's temporary string would dangle after the first one.
    Routine sleep(std::string label, double seconds) {
        co_await waitSeconds(seconds);
        out->push_back(label);
    }
    Routine tick(std::string label) {
        for (;;) {
            co_await nextFrame();
            // Frame 5 is at 0.1 s, the frame in which the sleepers come due.
            if (Time::frameCount() == 5) out->push_back(label);
        }
    }
    Routine until(std::string label, double time) {
        // The slack of 1e-9 lets the condition hold in the frame that reaches the time, even if
        // rounding leaves the clock a hair short.
        co_await waitUntil([time] { return Time::time() + 1e-9 >= time; });
        out->push_back(label);
    }
};

class Routines : public EngineFixture {
  protected:
    Routines() { registerTestTypes(); }
};

TEST_F(Routines, WaitsComeDueOnTheExactFrame) {
    struct Case {
        double dt, seconds;
        std::vector<int64_t> frames;
    };
    // Started before frame 1 (game time 0): due at the first frame whose time reaches it.
    for (const Case& k : {Case{0.02, 0.1, {5, 10}}, Case{1.0 / 60, 0.5, {30, 60}},
                          Case{0.02, 2.0, {100, 200}}, Case{0.1, 0.25, {3, 6}}}) {
        Engine fresh;
        auto& w = fresh.createObject("W").addComponent<Waiter>();
        // The second wait counts from the frame that ended the first. With frames of 0.1 s and
        // waits of 0.25 s, the first ends at 0.3 s, in frame 3; the second is due at 0.55 s and
        // ends in frame 6. Two waits counted from 0 would end in frame 5.
        w.startRoutine(w.waitTwice(k.seconds));
        // The three extra frames would expose a resumption too many.
        fresh.stepFrames(static_cast<int>(k.frames.back()) + 3, k.dt);
        EXPECT_EQ(w.resumedAt, k.frames) << "dt " << k.dt << " wait " << k.seconds;
    }
}

// Waits of every kind that end in the same frame resume in the order the
// waits began: two sleepers started first and fourth resume before a ticker
// and a condition whose latest waits began in the frame before.
TEST_F(Routines, WaitsOfEveryKindDueTogetherResumeInTheOrderTheyBegan) {
    std::vector<std::string> order;
    auto& l = object("L").addComponent<Labeller>();
    l.out = &order;
    l.startRoutine(l.sleep("sleeper 1", 0.1));
    l.startRoutine(l.tick("ticker"));
    l.startRoutine(l.until("condition", 0.1));
    l.startRoutine(l.sleep("sleeper 2", 0.1));
    stepFrames(6);
    EXPECT_EQ(order, (std::vector<std::string>{"sleeper 1", "sleeper 2", "ticker", "condition"}));
}

TEST_F(Routines, ConditionWaitResumesInTheFrameItHolds) {
    auto& w = object("W").addComponent<Waiter>();
    bool flag = false;
    w.startRoutine(w.untilFlag(&flag));
    stepFrames(3);
    // Set between frames 3 and 4, so frame 4 is the first to see it; the wait ends once, and frame
    // 5 adds no entry.
    flag = true;
    stepFrames(2);
    EXPECT_EQ(w.resumedAt, (std::vector<int64_t>{4}));
}

TEST_F(Routines, StopWhenTheObjectIsDeactivatedNotWhenTheComponentIsDisabled) {
    GameObject& o = object("W");
    auto& w = o.addComponent<Waiter>();
    w.startRoutine(w.forever());
    stepFrames(2);
    w.setEnabled(false);
    stepFrames(2);
    EXPECT_EQ(w.resumedAt.size(), 4u) << "a disabled component's routine goes on";
    o.setActive(false);
    o.setActive(true); // back on before the routine's next resumption: still stopped
    stepFrames(3);
    EXPECT_EQ(w.resumedAt.size(), 4u);
    // The routine is gone for good and not merely paused until the object is active again.
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Routines, RoutineOnInactiveObjectIsRefusedWithALogLine) {
    GameObject& o = object("Off");
    auto& w = o.addComponent<Waiter>();
    o.setActive(false);
    // The refusal is a log line and not an exception, and no routine is left behind to resume
    // later.
    w.startRoutine(w.forever());
    EXPECT_EQ(engine.routineCount(), 0u);
    EXPECT_TRUE(
        log.contains("Coroutine couldn't be started because the game object 'Off' is inactive!"));
}

TEST_F(Routines, DestroyedOwnerEndsItsRoutinesQuietly) {
    GameObject& o = object("W");
    auto& w = o.addComponent<Waiter>();
    w.startRoutine(w.forever());
    stepFrames(1);
    engine.destroy(o);
    // The routine loops without end, so only the loss of its owner can bring the count to 0, and
    // that must leave nothing in the log.
    stepFrames(3);
    EXPECT_EQ(engine.routineCount(), 0u);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Routines, DelayedCallsByNameOnceRepeatingAndCancelled) {
    journal().clear();
    auto& r = object("R").addComponent<Recorder>();
    r.label = "r";
    r.invoke("Ping", 0.1f);
    r.invokeRepeating("Ping", 0.2f, 0.5f);
    EXPECT_TRUE(r.isInvoking("Ping"));
    std::vector<int64_t> pings;
    // The single call is due at 0.1 s, frame 5. The repeating one starts at 0.2 s, frame 10, and
    // returns every 0.5 s or 25 frames, in frames 35 and 60. Clearing the journal before each step
    // ties an entry to frame f.
    for (int f = 1; f <= 80; ++f) {
        journal().clear();
        stepFrames(1);
        for (auto& e : journal())
            if (e == "r.Ping") pings.push_back(f);
        if (f == 60) r.cancelInvoke("Ping");
    }
    EXPECT_EQ(pings, (std::vector<int64_t>{5, 10, 35, 60}));
    EXPECT_FALSE(r.isInvoking("Ping"));
}

TEST_F(Routines, DelayedCallOfUnknownMethodIsLogged) {
    auto& r = object("R").addComponent<Recorder>();
    // invoke takes a name that does not exist; the failure shows in the log, under the registered
    // name TestRecorder and not the class name.
    r.invoke("Nope", 0);
    stepFrames(1);
    EXPECT_TRUE(log.contains("Trying to Invoke method: TestRecorder.Nope couldn't be called."));
}

TEST_F(Routines, DelayedCallsGoOnWhileDisabledAndEndWithTheComponent) {
    journal().clear();
    GameObject& o = object("R");
    auto& r = o.addComponent<Recorder>();
    // Delay and interval are one frame long, so each frame makes one call.
    r.invokeRepeating("Ping", 0.02f, 0.02f);
    r.setEnabled(false);
    stepFrames(3);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r.Ping"), 3);
    engine.destroy(o);
    stepFrames(3);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r.Ping"), 4)
        << "the frame that destroys it still runs its call";
}

// Scenes loaded in quick succession (a restart tapped again and again) must
// not pile up the calls of the objects each load destroyed.
TEST_F(Routines, ASceneUnloadDropsTheDelayedCallsOfWhatItDestroyed) {
    GameObject& kept = object("Kept");
    engine.keepAcrossLoads(kept);
    // Due after 5 s, while the whole test steps 0.08 s: nothing fires, and this call is the one
    // that the count below expects to remain.
    kept.addComponent<Recorder>().invokeRepeating("Ping", 5, 5);
    for (int load = 0; load < 4; ++load) {
        GameObject& scenery = object("Scenery");
        auto& r = scenery.addComponent<Recorder>();
        // A repeating and a single call, so that both kinds have to be dropped.
        r.invokeRepeating("Ping", 5, 5);
        r.invoke("Ping", 9);
        stepFrames(1);
        // Both ways a scene goes: unloaded, or replaced root by root by a load.
        if (load % 2)
            engine.unloadScene();
        else
            engine.destroyImmediate(scenery);
        // No frame is stepped between the destruction and this count, so the calls have to be
        // dropped at once and not when they come due.
        EXPECT_EQ(engine.delayedCallCount(), 1u) << "load " << load;
    }
}

} // namespace
} // namespace tether::testing
