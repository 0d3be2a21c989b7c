// Scenario steps that reach what input alone cannot: operations of several
// arguments or a vector, the game clock's scale, and destroying objects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/AdDataRotator.h"
#include "app/ScenarioRunner.h"
#include "game/RegisterTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/PlayerShootController.h"

namespace tether::app {
namespace {

using json = nlohmann::json;

// Turns the effect of a step into something a test can read: calls leave values in fields that
// `expect` steps look up, two sums follow the clocks, and the fuse and the destruction show up as
// log lines in the trace.
class ReachProbe : public Component {
  public:
    int count = 0;
    Vec3 offset{0};
    float scaled = 0;
    float unscaled = 0;

    // Adds the frame's step on both clocks, so the two sums tell which clock a time scale touched:
    // with 0.02 s frames at scale 0.5, `scaled` grows by 0.01 and `unscaled` by 0.02.
    void update() override {
        scaled += Time::deltaTime();
        unscaled += Time::unscaledDeltaTime();
    }
    void onDestroy() override { Log::info(gameObject().name() + " probe destroyed"); }
    void Span(int from, int to) { count = to - from; }
    void Aim(const Vec3& p) { offset = p; }
    // The method is named as text, which the compiler cannot check: renaming Fuse means changing
    // this string and the entry in reflect() as well.
    void StartFuse() { invoke("Fuse", 1.0f); }
    void Fuse() { Log::info(gameObject().name() + " fuse"); }
    // Steps reach the members by these strings. Span is there for a call with two arguments, Aim
    // for a call whose single argument is a vector written as a list.
    static void reflect(TypeBuilder<ReachProbe>& t) {
        t.field("count", &ReachProbe::count)
            .field("offset", &ReachProbe::offset)
            .field("scaled", &ReachProbe::scaled)
            .field("unscaled", &ReachProbe::unscaled)
            .method("Span", &ReachProbe::Span)
            .method("Aim", &ReachProbe::Aim)
            .method("StartFuse", &ReachProbe::StartFuse)
            .method("Fuse", &ReachProbe::Fuse);
    }
};

class ScenarioReach : public ::testing::Test {
  protected:
    // The fixture is constructed again for each test while the registry is global, so the static
    // initializer registers the probe a single time per process.
    ScenarioReach() {
        registerAllTypes();
        static const bool registered = [] {
            TypeRegistry::global().component<ReachProbe>("ReachProbe");
            return true;
        }();
        (void)registered;
    }

    // /World/Player (probe), /World/Crate (probe) with /World/Crate/Lid
    // (probe), /World/Ads (ad rotator), /World/Hands (the hands) and /World/Tip.
    int run(const char* steps, double dt = 0.02) {
        // A test may call run() twice and then count the error lines of the second run, so the
        // results of the first are dropped here.
        trace.clear();
        errors.clear();
        RunSettings s;
        s.loadScenes = false;
        // Parsing at this point means that a trace line which is not JSON throws instead of being
        // stored.
        s.traceLine = [this](const std::string& l) { trace.push_back(json::parse(l)); };
        s.errorLine = [this](const std::string& l) { errors.push_back(l); };
        s.setup = [](Engine& e) {
            GameObject& world = e.createObject("World");
            e.createObject("Player", &world.transform()).addComponent<ReachProbe>();
            GameObject& crate = e.createObject("Crate", &world.transform());
            crate.addComponent<ReachProbe>();
            e.createObject("Lid", &crate.transform()).addComponent<ReachProbe>();
            e.createObject("Ads", &world.transform()).addComponent<AdDataRotator>();
            e.createObject("Hands", &world.transform()).addComponent<PlayerShootController>();
            e.createObject("Tip", &world.transform());
        };
        // Braces holding pairs that start with a string become a JSON object, not a list of lists.
        json doc = {{"dt", dt}, {"steps", json::parse(steps)}};
        return runScenarioJson(doc, "reach.json", ".", s);
    }
    std::vector<std::string> logs() const {
        std::vector<std::string> out;
        for (const json& l : trace)
            if (l.contains("log")) out.push_back(l["log"].get<std::string>());
        return out;
    }
    std::vector<json> lines(const char* key) const {
        std::vector<json> out;
        for (const json& l : trace)
            if (l.contains(key)) out.push_back(l);
        return out;
    }
    // The exit code already tells of a failed expect; this checks that the trace agrees line by
    // line, and prints a line that does not. With no expect lines it passes.
    void expectAllHeld() const {
        for (const json& l : lines("expect"))
            EXPECT_TRUE(l["ok"].get<bool>()) << l.dump();
    }

    std::vector<json> trace;
    std::vector<std::string> errors;
};

// A list serves as the separate arguments of a two-argument method, or as one vector: Span gets 2
// and 9 and stores 9 - 2 = 7, while Aim gets a single Vec3. Dotted names lead through a member, so
// `Left.StayInPosition` moves the object that `Left.movePoint` was set to; that `set` has to come
// before the call.
TEST_F(ScenarioReach, ListArgumentsCallOperationsOfTwoArgumentsAndOfAVector) {
    ASSERT_EQ(run(R"([
        {"call": "/World/Player", "type": "ReachProbe", "method": "Span", "arg": [2, 9]},
        {"call": "/World/Player", "type": "ReachProbe", "method": "Aim", "arg": [1, -2, 3.5]},
        {"expect": "/World/Player", "type": "ReachProbe", "field": "count", "equals": 7},
        {"expect": "/World/Player", "type": "ReachProbe", "field": "offset", "equals": [1, -2, 3.5]},
        {"call": "/World/Ads", "type": "AdDataRotator", "method": "randomIndex", "arg": [4, 4]},
        {"call": "/World/Ads", "type": "AdDataRotator", "method": "randomIndex", "arg": [3, 1]},
        {"call": "/World/Ads", "type": "AdDataRotator", "method": "randomIndex", "arg": [-2147483648, 2147483647]},
        {"set": "/World/Hands", "type": "PlayerShootController", "field": "Left.movePoint", "value": {"ref": "/World/Tip"}},
        {"call": "/World/Hands", "type": "PlayerShootController", "method": "Left.StayInPosition", "arg": [4, 5, 6]},
        {"expect": "/World/Tip", "field": "position", "equals": [4, 5, 6]},
        {"expect": "/World/Hands", "type": "PlayerShootController", "field": "Left.StopToEnd", "equals": true}
    ])"),
              RunOk)
        << (errors.empty() ? "" : errors[0]);
    expectAllHeld();
    const std::vector<json> calls = lines("call");
    // Six calls ran, but only the three draws leave a line: those that return no value, such as
    // Span and Aim, leave none.
    ASSERT_EQ(calls.size(), 3u);
    // An empty or reversed range gives its start, like the game's own draw.
    EXPECT_EQ(calls[0]["value"], 4);
    EXPECT_EQ(calls[1]["value"], 3);
    // The result is random, so only its kind is checked. The range is 4294967295 wide, more than
    // an int holds, so a draw that subtracted the bounds as ints would overflow.
    EXPECT_TRUE(calls[2]["value"].is_number_integer());
}

TEST_F(ScenarioReach, ListArgumentsThatDoNotFitStopTheRunNamingTheStep) {
    struct Case {
        const char* arg;
        const char* says;
    };
    // Too few arguments, too many, one of the wrong type, and no list at all. The 2.5 is refused,
    // not shortened to 2, and the message counts arguments from 1.
    for (const Case& c : {
             Case{"[1]", "Span takes 2 arguments as a list [int, int], got a list"},
             Case{"[1, 2, 3]", "Span takes 2 arguments"},
             Case{"[1, 2.5]", "argument 2 of Span: must be int, got a number"},
             Case{"5", "Span takes 2 arguments as a list [int, int], got an integer"},
         }) {
        SCOPED_TRACE(c.arg);
        const std::string steps =
            std::string(
                R"([{"call": "/World/Player", "type": "ReachProbe", "method": "Span", "arg": )") +
            c.arg + "}]";
        EXPECT_EQ(run(steps.c_str()), RunError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("step 1 (call /World/Player): "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    }
}

// With 0.02 s frames, 5 frames bring both sums to 0.1. The 100 paused frames add 2.0 to `unscaled`
// alone, making 2.1. Then 99 frames at half speed add 0.99 for 1.09, one more makes 1.10, and 10
// at full speed add 0.2 for 1.3. The tolerance absorbs the rounding of many float additions.
TEST_F(ScenarioReach, TimeScalePausesAndSlowsTheScaledClockOnly) {
    ASSERT_EQ(run(R"([
        {"frames": 5},
        {"time_scale": 0},
        {"call": "/World/Player", "type": "ReachProbe", "method": "StartFuse"},
        {"frames": 100},
        {"expect": "/World/Player", "type": "ReachProbe", "field": "scaled", "equals": 0.1, "tolerance": 1e-4},
        {"expect": "/World/Player", "type": "ReachProbe", "field": "unscaled", "equals": 2.1, "tolerance": 1e-4},
        {"time_scale": 0.5},
        {"frames": 99},
        {"expect": "/World/Player", "type": "ReachProbe", "field": "scaled", "equals": 1.09, "tolerance": 1e-4},
        {"frames": 1},
        {"time_scale": 1},
        {"frames": 10},
        {"expect": "/World/Player", "type": "ReachProbe", "field": "scaled", "equals": 1.3, "tolerance": 1e-4}
    ])"),
              RunOk)
        << (errors.empty() ? "" : errors[0]);
    expectAllHeld();
    // Paused, the fuse waits; at half speed its second of game time takes 100 frames.
    const std::vector<json> fuse = lines("log");
    // Three probes are still alive when the run ends, so a count of one also requires that no
    // destruction message from the shutdown gets into the trace.
    ASSERT_EQ(fuse.size(), 1u);
    EXPECT_EQ(fuse[0]["log"], "Player fuse");
    EXPECT_EQ(fuse[0]["frame"], 205); // the 100th frame at half speed
}

// The fuse would go off about 50 frames after it is lit, and the crate is destroyed after 3. The
// later 100 frames give a fuse that wrongly survived time to log and break the count of three. A
// destroy step with a `type` removes that component and leaves the object in place.
TEST_F(ScenarioReach, DestroyedObjectsGoAtOnceForPathsAndAtTheEndOfTheNextFrameForHooks) {
    ASSERT_EQ(run(R"([
        {"call": "/World/Crate", "type": "ReachProbe", "method": "StartFuse"},
        {"frames": 3},
        {"destroy": "/World/Crate"},
        {"expect": "/World/Crate/Lid", "field": "active", "equals": null},
        {"frames": 1},
        {"expect": "/World/Crate", "field": "active", "equals": null},
        {"destroy": "/World/Player", "type": "ReachProbe"},
        {"frames": 100},
        {"expect": "/World/Player", "field": "active", "equals": true}
    ])"),
              RunOk)
        << (errors.empty() ? "" : errors[0]);
    expectAllHeld();
    // A path stops finding the crate and what it holds at once; their hooks
    // run at the end of the next frame. The crate's fuse dies with it; the
    // player outlives its probe.
    const std::vector<json> gone = lines("log");
    ASSERT_EQ(gone.size(), 3u);
    EXPECT_EQ(gone[0]["log"], "Crate probe destroyed");
    // The destroy step came after frame 3, so the hook belongs to frame 4, with the parent's hook
    // ahead of the child's.
    EXPECT_EQ(gone[0]["frame"], 4);
    EXPECT_EQ(gone[1]["log"], "Lid probe destroyed");
    EXPECT_EQ(gone[2]["log"], "Player probe destroyed");
    // The frame in between lets the removal finish. The path still resolves afterwards, so the
    // error names the missing component and not a missing object.
    EXPECT_EQ(run(R"([
        {"destroy": "/World/Player", "type": "ReachProbe"},
        {"frames": 1},
        {"call": "/World/Player", "type": "ReachProbe", "method": "Span", "arg": [1, 2]}
    ])"),
              RunError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("step 3 (call /World/Player): the object has no ReachProbe"),
              std::string::npos)
        << errors[0];
}

// Mixes steps that are malformed in themselves with steps that are well formed but name something
// this world lacks, such as /World/Ghost or a probe on /World/Tip. `Item` is a known type that is
// no component, so its message differs from the one for `Nope`.
TEST_F(ScenarioReach, BadTimeScaleAndDestroyStepsAreRefusedWithTheirPlace) {
    struct Case {
        const char* steps;
        const char* says;
    };
    for (const Case& c : {
             Case{R"([{"time_scale": -1}])", "step 1"},
             Case{R"([{"time_scale": "slow"}])", "\"time_scale\" must be a number from 0"},
             Case{R"([{"time_scale": 1000}])", "\"time_scale\" must be a number from 0"},
             Case{R"([{"time_scale": 1, "for": 2}])", "unknown key \"for\""},
             Case{R"([{"destroy": "World"}])", "not an object path"},
             Case{R"([{"destroy": "/World", "type": "Nope"}])", "unknown type \"Nope\""},
             Case{R"([{"destroy": "/World", "type": "Item"}])", "not a component type"},
             Case{R"([{"destroy": "/World/Ghost"}])", "step 1 (destroy /World/Ghost): no object"},
             Case{R"([{"destroy": "/World/Tip", "type": "ReachProbe"}])",
                  "step 1 (destroy /World/Tip): the object has no ReachProbe"},
         }) {
        SCOPED_TRACE(c.steps);
        EXPECT_EQ(run(c.steps), RunError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    }
}

} // namespace
} // namespace tether::app
