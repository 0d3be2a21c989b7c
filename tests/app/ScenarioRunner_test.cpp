/*
 * Feeds JSON scenarios to the runner and checks the three things it gives back: the exit code, the
 * trace lines and the error lines. One fixture builds a small world in code around a probe
 * component, whose fields and methods the steps reach by name; what the probe logs or stores comes
 * back as trace lines stamped with a frame. A second fixture derives from it, writes scene and
 * scenario files into the same temporary folder and runs them from disk. Both clear their
 * collected lines at the start of a run, so assertions refer to the latest one.
 */
#include "app/ScenarioRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/RegisterTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/TypeRegistry.h"
#include "support/UniqueName.h"

namespace tether::app {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// A component with a little of everything a scenario reaches by name.
class ScenarioProbe : public Component {
  public:
    // Tests depend on these starting values: `count` at 0 makes Add 4 followed by Save store 4,
    // and `speed` at 1.5 differs from 1.6 but lies within a tolerance of 0.2.
    int count = 0;
    float speed = 1.5f;
    std::string label = "probe";
    Vec3 offset{0};
    // Three elements, so that `list[1]` can be set while `list[9]` is out of range.
    std::vector<int> list{1, 2, 3};
    // Grows by one per update, so it reads as the number of frames the probe has been updated in.
    int updates = 0;

    // The order of these checks fixes the order of log lines within a frame: keys with H before G,
    // mouse buttons, mouse axis, touches. InputStepsReachTheNextFrame compares the complete list,
    // so moving a check changes its result.
    void update() override {
        ++updates;
        for (const char* key : {"H", "G"}) {
            if (Input::getKeyDown(key)) Log::info(std::string(key) + " down");
            if (Input::getKeyUp(key)) Log::info(std::string(key) + " up");
        }
        if (Input::getMouseButtonDown(1)) Log::info("mouse 1 down");
        if (Input::getMouseButtonUp(1)) Log::info("mouse 1 up");
        // An axis at zero logs nothing, which keeps idle frames out of the trace. The value is cut
        // to a whole number, so 3.0 gives `mouse x 3`.
        if (Input::getAxis("Mouse X") != 0)
            Log::info("mouse x " + std::to_string(int(Input::getAxis("Mouse X"))));
        for (int i = 0; i < Input::touchCount(); ++i) {
            // Only x is logged, cut to a whole number: a touch with id 2 at [40, 50] gives `touch
            // 2 at 40`.
            Touch t = Input::getTouch(i);
            Log::info("touch " + std::to_string(t.fingerId) + " at " +
                      std::to_string(int(t.position.x)));
        }
    }
    void Bump() { ++count; }
    void Add(int n) { count += n; }
    void Say(std::string text) { Log::info(label + " says " + text); }
    // The write goes to the preference store, where it appears as a `pref` trace line and can be
    // read by `expect_pref`, apart from the field it was copied from.
    void Save() { PrefStore::setInt("chapter", count); }
    // Lets a test check that an exception from a called method turns into an error line in the
    // trace and does not end the run.
    void Boom() { throw std::runtime_error("boom"); }
    // A step finds a member only under the string given here, so a new field or method needs an
    // entry too. Some refusal cases rely on names that are absent, such as `nope`, `Fly` and
    // `arm`.
    static void reflect(TypeBuilder<ScenarioProbe>& t) {
        t.field("count", &ScenarioProbe::count)
            .field("speed", &ScenarioProbe::speed)
            .field("label", &ScenarioProbe::label)
            .field("offset", &ScenarioProbe::offset)
            .field("list", &ScenarioProbe::list)
            .field("updates", &ScenarioProbe::updates)
            .method("Bump", &ScenarioProbe::Bump)
            .method("Add", &ScenarioProbe::Add)
            .method("Say", &ScenarioProbe::Say)
            .method("Save", &ScenarioProbe::Save)
            .method("Boom", &ScenarioProbe::Boom);
    }
};

// Gives each test its own folder and a world made in code, and keeps what the latest run sent to
// its trace and error callbacks.
class ScenarioRunnerTest : public ::testing::Test {
  protected:
    ScenarioRunnerTest() {
        registerAllTypes();
        // The registry outlives the fixture, which is constructed for each test, so the flag is
        // static and the probe is registered once per process.
        static bool registered = false;
        if (!registered) TypeRegistry::global().component<ScenarioProbe>("ScenarioProbe");
        registered = true;
        // The process tag and the test name together keep tests running side by side in different
        // processes out of each other's folder.
        dir = fs::temp_directory_path() /
              ("tether-run-" + tether::testing::processTag() + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process that ended before the destructor ran may have left this folder behind. An old
        // progress.db in it would feed stale values into the next run.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ScenarioRunnerTest() override { fs::remove_all(dir); }

    // /World/Player (with a probe) and /World/Player/Hand, made in code.
    int run(const json& scenario) {
        // Several tests run more than one scenario, and their counts and indexes are meant for the
        // latest run alone.
        trace.clear();
        errors.clear();
        RunSettings s;
        s.loadScenes = false;
        s.quiet = quiet;
        s.traceLine = [this](const std::string& l) { trace.push_back(json::parse(l)); };
        s.errorLine = [this](const std::string& l) { errors.push_back(l); };
        s.setup = [](Engine& e) {
            GameObject& world = e.createObject("World");
            GameObject& player = e.createObject("Player", &world.transform());
            player.addComponent<ScenarioProbe>();
            // ObjectValuesSetAndMove reads this position back. Hand is given no position of its
            // own, so it sits at its parent's origin and follows it.
            player.transform().setPosition(Vec3(1, 2, 3));
            e.createObject("Hand", &player.transform());
        };
        // Relative names in a scenario, such as `progress.db`, are resolved against this folder,
        // and `test.json` is the name the error lines carry.
        return runScenarioJson(scenario, "test.json", dir.string(), s);
    }
    // The key a line holds tells what kind it is, so this picks out one kind, such as `get` or
    // `log`, in the order the run wrote it.
    std::vector<json> linesWith(const char* key) const {
        std::vector<json> out;
        for (const json& l : trace)
            if (l.contains(key)) out.push_back(l);
        return out;
    }

    fs::path dir;
    bool quiet = false;
    std::vector<json> trace;
    std::vector<std::string> errors;
};

// Frame steps and calls without a result leave no line, so eight steps give five: the greeting,
// the stored value, the get, the error from Boom and the expect.
TEST_F(ScenarioRunnerTest, TraceLinesCarryFrameAndGameTime) {
    json sc = json::parse(R"({
      "dt": 0.02,
      "steps": [
        {"call": "/World/Player", "type": "ScenarioProbe", "method": "Say", "arg": "hello"},
        {"frames": 2},
        {"call": "/World/Player", "type": "ScenarioProbe", "method": "Add", "arg": 4},
        {"call": "/World/Player", "type": "ScenarioProbe", "method": "Save"},
        {"seconds": 0.1},
        {"get": "/World/Player", "type": "ScenarioProbe", "field": "updates"},
        {"call": "/World/Player", "type": "ScenarioProbe", "method": "Boom"},
        {"expect": "/World/Player", "type": "ScenarioProbe", "field": "count", "equals": 4}
      ]})");
    ASSERT_EQ(run(sc), 0) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(trace.size(), 5u);
    // No frame step has come yet, but the line already counts as part of frame 1, with the time at
    // that frame's end.
    EXPECT_EQ(trace[0],
              json::parse(R"({"frame":1,"t":0.02,"log":"probe says hello","level":"info"})"));
    // Steps that follow `frames: 2` carry the number of the last frame run, so t is 2 x 0.02 =
    // 0.04. The 4 was put in `count` by Add.
    EXPECT_EQ(trace[1], json::parse(R"({"frame":2,"t":0.04,"pref":"chapter","value":4})"));
    // 0.1 s at 0.02 s frames is exactly five frames.
    EXPECT_EQ(trace[2],
              json::parse(R"({"frame":7,"t":0.14,"get":"/World/Player","type":"ScenarioProbe",
                                        "field":"updates","value":7})"));
    // Boom's exception is reported here as an error line, while the run still exits with 0 and the
    // expect after it is still carried out.
    EXPECT_EQ(trace[3]["level"], "error");
    EXPECT_NE(trace[3]["log"].get<std::string>().find("boom"), std::string::npos);
    EXPECT_EQ(trace[4]["expect"], "/World/Player");
    EXPECT_EQ(trace[4]["ok"], true);
    EXPECT_EQ(trace[4]["value"], 4);
}

// Input given between frames is seen by the next one. H is set after frame 1, so it is down in 2
// and, being a single press, up in 3 without a release step. G is held after frame 4, down in 5,
// and released after 6, so up in 7, where the mouse button and axis arrive too. Frame 8 gets the
// button's release and the touch, and no axis line, because the movement lasted one frame.
TEST_F(ScenarioRunnerTest, InputStepsReachTheNextFrame) {
    json sc = json::parse(R"({"screen": [800, 600], "steps": [
        {"frames": 1},
        {"key": "H"},
        {"frames": 3},
        {"hold": "G"},
        {"frames": 2},
        {"release": "G"},
        {"mouse_down": 1},
        {"mouse_axes": [3, 0]},
        {"frames": 1},
        {"mouse_up": 1},
        {"touches": [{"id": 2, "phase": "began", "position": [40, 50]}]},
        {"frames": 1}
      ]})");
    ASSERT_EQ(run(sc), 0) << (errors.empty() ? "" : errors[0]);
    // Each entry joins the frame number and the message, so one comparison checks timing, content
    // and order.
    std::vector<std::string> got;
    for (const json& l : linesWith("log"))
        got.push_back(std::to_string(l["frame"].get<int>()) + " " + l["log"].get<std::string>());
    EXPECT_EQ(
        got, (std::vector<std::string>{"2 H down", "3 H up", "5 G down", "7 G up", "7 mouse 1 down",
                                       "7 mouse x 3", "8 mouse 1 up", "8 touch 2 at 40"}));
}

// The player is made inactive halfway, and the later steps still find it and its child by path, so
// path lookup must not skip inactive objects.
TEST_F(ScenarioRunnerTest, ObjectValuesSetAndMove) {
    json sc = json::parse(R"({"steps": [
        {"get": "/World/Player", "field": "position"},
        {"get": "/World/Player", "field": "parent"},
        {"get": "/World", "field": "parent"},
        {"get": "/World/Player/Hand", "field": "name"},
        {"get": "/World/Player", "field": "layer"},
        {"move": "/World/Player", "position": [4, 5, 6]},
        {"get": "/World/Player/Hand", "field": "position"},
        {"set": "/World/Player", "field": "active", "value": false},
        {"get": "/World/Player/Hand", "field": "activeInHierarchy"},
        {"set": "/World/Player", "type": "ScenarioProbe", "field": "list[1]", "value": 20},
        {"set": "/World/Player", "type": "ScenarioProbe", "field": "offset", "value": [0.1, 0.2, 0.3]},
        {"get": "/World/Player", "type": "ScenarioProbe", "field": "list"},
        {"expect": "/World/Player", "type": "ScenarioProbe", "field": "offset", "equals": [0.1, 0.2, 0.3]},
        {"expect": "/World/Player", "type": "ScenarioProbe", "field": "speed", "equals": 1.6, "tolerance": 0.2}
      ]})");
    ASSERT_EQ(run(sc), 0) << (errors.empty() ? "" : errors[0]);
    auto gets = linesWith("get");
    ASSERT_EQ(gets.size(), 8u);
    EXPECT_EQ(gets[0]["value"], json::parse("[1,2,3]"));
    EXPECT_EQ(gets[1]["value"], "/World");
    // A root object has no parent, which reads as null and is not an error.
    EXPECT_EQ(gets[2]["value"], nullptr);
    EXPECT_EQ(gets[3]["value"], "Hand");
    EXPECT_EQ(gets[4]["value"], "Default");
    // Only the player was moved; Hand reports the new place because `position` is the world
    // position and its offset from the parent is zero.
    EXPECT_EQ(gets[5]["value"], json::parse("[4,5,6]"));
    // Hand itself was never switched off: the value is false because its parent is inactive.
    EXPECT_EQ(gets[6]["value"], false);
    // Indexes count from 0, so `list[1]` replaced the 2.
    EXPECT_EQ(gets[7]["value"], json::parse("[1,20,3]"));
    // 0.1, 0.2 and 0.3 have no exact float value, yet the offset must match without a tolerance,
    // so the comparison has to allow for single-precision rounding. For `speed`, 1.5 and 1.6 are
    // 0.1 apart, within the 0.2 given.
    for (const json& e : linesWith("expect"))
        EXPECT_EQ(e["ok"], true) << e.dump();
}

// A failed expect is a result, not a broken scenario: it sets the exit code to 1 and adds an error
// line, but the steps after it still run. The Bump in step 3 proves that, since the last expect
// finds `count` at 1. The 1.5 against 1.6 fails here because no tolerance is given.
TEST_F(ScenarioRunnerTest, FailedExpectExitsOneAndRunsOn) {
    json sc = json::parse(R"({"steps": [
        {"expect": "/World/Player", "type": "ScenarioProbe", "field": "label", "equals": "other"},
        {"expect": "/World/Player", "type": "ScenarioProbe", "field": "speed", "equals": 1.6},
        {"call": "/World/Player", "type": "ScenarioProbe", "method": "Bump"},
        {"expect": "/World/Player", "type": "ScenarioProbe", "field": "count", "equals": 1}
      ]})");
    EXPECT_EQ(run(sc), 1);
    auto expects = linesWith("expect");
    ASSERT_EQ(expects.size(), 3u);
    EXPECT_EQ(expects[0]["ok"], false);
    EXPECT_EQ(expects[0]["value"], "probe");
    EXPECT_EQ(expects[1]["ok"], false);
    EXPECT_EQ(expects[2]["ok"], true);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("step 1"), std::string::npos);
    EXPECT_NE(errors[1].find("step 2"), std::string::npos);
}

// Say would log a line and the expect would add another, so an empty trace shows that both kinds
// are held back. The exit code is still worked out as usual.
TEST_F(ScenarioRunnerTest, QuietPrintsNoTrace) {
    quiet = true;
    json sc = json::parse(R"({"steps": [
        {"call": "/World/Player", "type": "ScenarioProbe", "method": "Say", "arg": "x"},
        {"expect": "/World/Player", "type": "ScenarioProbe", "field": "count", "equals": 0}]})");
    EXPECT_EQ(run(sc), 0);
    EXPECT_TRUE(trace.empty());
}

TEST_F(ScenarioRunnerTest, BadScenarioIsOneClearLineAndExitTwo) {
    struct Case {
        const char* scenario;
        const char* says; // a part of the one error line
    };
    // The rows are valid JSON that breaks a rule of scenarios. Most are refused for their form or
    // for an unknown name; the later ones are well formed and fail only against the world built by
    // run(). Some values sit just past a limit: 4294967296 is 2^32, which would become 0 if cut to
    // 32 bits, and a stick at [1, 1] has a length of about 1.41.
    const Case cases[] = {
        {R"([])", "a scenario is a JSON object"},
        {R"({"dt": 0.02})", "needs \"steps\""},
        {R"({"steps": [], "speed": 2})", "\"speed\": unknown key"},
        {R"({"steps": [], "dt": 0})", "\"dt\""},
        {R"({"steps": [], "dt": "fast"})", "\"dt\""},
        {R"({"steps": [], "seed": -1})", "\"seed\""},
        {R"({"steps": [], "screen": [0, 10]})", "\"screen\""},
        {R"({"steps": [], "prefs": {"chapter": 1.5}})", "\"chapter\" must be a 32-bit integer"},
        {R"({"steps": [], "prefs": {"chapter": 4294967296}})", "32-bit"},
        {R"({"steps": [], "prefs_file": "no/such/folder/progress.db"})",
         "\"prefs_file\": cannot open"},
        {R"({"steps": [], "prefs_fresh": true})", "\"prefs_fresh\": needs a \"prefs_file\""},
        {R"({"steps": [], "prefs_file": "p.db", "prefs_fresh": 1})", "\"prefs_fresh\""},
        {R"({"steps": [], "prefs_file": ".", "prefs_fresh": true})", "is not a store file"},
        {R"({"steps": [], "build": ["missing.json"]})", "no scene file missing.json"},
        {R"({"steps": {"frames": 1}})", "\"steps\": must be a list"},
        {R"({"steps": [{"frames": 1}, {"jump": 1}]})", "step 2"},
        {R"({"steps": [{"frames": -1}]})", "step 1"},
        {R"({"steps": [{"frames": "2"}]})", "whole number"},
        {R"({"steps": [{"frames": 1, "seconds": 1}]})", "both"},
        {R"({"steps": [{"frames": 1, "extra": 1}]})", "unknown key \"extra\""},
        {R"({"steps": [{"call": "/World/Player", "type": "Nope", "method": "Bump"}]})",
         "unknown type \"Nope\""},
        {R"({"steps": [{"call": "/World/Player", "type": "ScenarioProbe", "method": "Fly"}]})",
         "unknown method \"Fly\""},
        {R"({"steps": [{"call": "/World/Player", "type": "ScenarioProbe"}]})", "needs \"method\""},
        {R"({"steps": [{"get": "/World/Player", "type": "ScenarioProbe", "field": "nope"}]})",
         "unknown field \"nope\""},
        {R"({"steps": [{"get": "/World/Player", "type": "Item", "field": "id"}]})",
         "not a component type"},
        {R"({"steps": [{"get": "World/Player", "field": "name"}]})", "not an object path"},
        {R"({"steps": [{"expect": "/World/Player", "field": "name"}]})", "needs \"equals\""},
        {R"({"steps": [{"touches": [{"id": 0, "phase": "wiggle"}]}]})", "\"phase\""},
        {R"({"steps": [{"mouse_down": 7}]})", "mouse button"},
        {R"({"steps": [{"pointer": "/World", "event": "hover"}]})", "\"event\""},
        {R"({"steps": [{"move": "/World", "position": [1, 2]}]})", "3 numbers"},
        {R"({"steps": [{"sdk": 3}]})", "\"sdk\""},
        {R"({"steps": [], "sdk": {"latency": "soon"}})", "\"sdk\": "},
        {R"({"steps": [{"sdk": {"bogus": 1}}]})", "step 1 (sdk): "},
        // Input helpers.
        {R"({"steps": [{"stick": [1, 1], "seconds": 1}]})", "length at most 1"},
        {R"({"steps": [{"stick": [0, 1]}]})", "needs \"seconds\""},
        {R"({"steps": [{"stick": [0, 1], "frames": 3}]})", "both"},
        {R"({"steps": [{"stick": [0, 1], "seconds": 1, "on": "Stick"}]})", "\"on\""},
        {R"({"steps": [{"look": [10]}]})", "[dx, dy]"},
        {R"({"steps": [{"look_at": "Lamp"}]})", "object path"},
        {R"({"steps": [{"look_at": [1, 2, 3], "within": 0}]})", "\"within\""},
        {R"({"steps": [{"walk_to": "/World", "timeout": -1}]})", "\"timeout\""},
        {R"({"steps": [{"tap": "/World", "seconds": "long"}]})", "\"seconds\""},
        {R"({"steps": [{"until": "/World/Player", "field": "name"}]})", "needs \"equals\""},
        {R"({"steps": [{"expect_pref": "chapter", "equals": "3"}]})", "whole number"},
        {R"({"steps": [{"expect_pref": "", "equals": 3}]})", "stored key"},
        {R"({"steps": [{"until": "/World/Player", "type": "ScenarioProbe", "field": "nope", "equals": 1}]})",
         "unknown field \"nope\""},
        // Checked while running.
        {R"({"steps": [{"walk_to": "/World/Ghost"}]})", "step 1 (walk_to /World/Ghost): no object"},
        {R"({"steps": [{"tap": "/World/Ghost"}]})", "no object at this path"},
        {R"({"steps": [{"stick": [0, 1], "seconds": 1}]})", "no active Joystick"},
        // Checked while running: the step that failed is named.
        {R"({"steps": [{"frames": 1}, {"call": "/World/Ghost", "type": "ScenarioProbe", "method": "Bump"}]})",
         "step 2 (call /World/Ghost): no object"},
        {R"({"steps": [{"call": "/World/Player/Hand", "type": "ScenarioProbe", "method": "Bump"}]})",
         "has no ScenarioProbe"},
        {R"({"steps": [{"call": "/World/Player", "type": "ScenarioProbe", "method": "Add", "arg": "x"}]})",
         "step 1"},
        {R"({"steps": [{"set": "/World/Player", "type": "ScenarioProbe", "field": "count", "value": "many"}]})",
         "step 1"},
        {R"({"steps": [{"set": "/World/Player", "field": "activeInHierarchy", "value": true}]})",
         "read-only"},
        {R"({"steps": [{"get": "/World/Player", "type": "ScenarioProbe", "field": "list[9]"}]})",
         "step 1"},
        // A dotted method must lead into a record or a reference.
        {R"({"steps": [{"call": "/World/Player", "type": "ScenarioProbe", "method": "count.Bump"}]})",
         "\"count\": not a record"},
        {R"({"steps": [{"call": "/World/Player", "type": "ScenarioProbe", "method": "arm.Bump"}]})",
         "unknown field \"arm\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        // The text is parsed here, before the runner sees it, so a row that is not valid JSON
        // would throw instead of testing a message. Malformed text is covered by BadScenarioFiles.
        EXPECT_EQ(run(json::parse(c.scenario)), 2);
        // Exactly one line: the runner stops at the first problem and does not list those that
        // follow from it.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find('\n'), std::string::npos);
        // rfind with position 0 can match only at the start, so this checks the prefix and not
        // just that the text occurs somewhere.
        EXPECT_EQ(errors[0].rfind("tether run: test.json: ", 0), 0u) << errors[0];
    }
}

// Uses its own settings and no world, since none of the three files gets as far as a run. The
// errors collect across the calls, so their order in the list is the order of the calls.
TEST_F(ScenarioRunnerTest, BadScenarioFiles) {
    const std::string malformed = (dir / "malformed.json").string();
    // The inner object is never closed. The stream is a temporary, so the text is flushed and the
    // file closed at the end of this statement, before the runner opens it.
    std::ofstream(malformed) << "{\"steps\": [ {\"frames\": 1 ]}";
    RunSettings s;
    std::vector<std::string> errs;
    s.errorLine = [&](const std::string& l) { errs.push_back(l); };
    s.traceLine = [](const std::string&) {};
    EXPECT_EQ(runScenarioFile((dir / "absent.json").string(), s), 2);
    // The path exists but is a folder, and it is reported just like a file that is absent.
    EXPECT_EQ(runScenarioFile(dir.string(), s), 2);
    EXPECT_EQ(runScenarioFile(malformed, s), 2);
    ASSERT_EQ(errs.size(), 3u);
    EXPECT_NE(errs[0].find("no such scenario file"), std::string::npos);
    EXPECT_NE(errs[1].find("no such scenario file"), std::string::npos);
    EXPECT_NE(errs[2].find("malformed JSON"), std::string::npos) << errs[2];
    EXPECT_NE(errs[2].find("line 1"), std::string::npos) << errs[2];
}

// An `expect_pref` step compares with the store at that moment: `chapter` reads as null before
// Save and as 3 after it. Null means that the key is absent, which differs from a stored 0.
TEST_F(ScenarioRunnerTest, ExpectPrefReadsTheStoreNow) {
    json sc = json::parse(R"({"prefs": {"TotalPassChapter": 2}, "steps": [
        {"expect_pref": "TotalPassChapter", "equals": 2},
        {"expect_pref": "chapter", "equals": null},
        {"call": "/World/Player", "type": "ScenarioProbe", "method": "Add", "arg": 3},
        {"call": "/World/Player", "type": "ScenarioProbe", "method": "Save"},
        {"expect_pref": "chapter", "equals": 3},
        {"expect_pref": "chapter", "equals": 0},
        {"expect_pref": "TotalPassChapter", "equals": 2}]})");
    // Step 6 expects 0 where 3 is stored, and that single mismatch makes the exit code 1.
    EXPECT_EQ(run(sc), 1);
    std::vector<bool> oks;
    for (const json& l : linesWith("expect_pref"))
        oks.push_back(l["ok"]);
    // The final true shows that the step after the failure still ran, and that saving `chapter`
    // left the seeded TotalPassChapter alone.
    EXPECT_EQ(oks, (std::vector<bool>{true, true, true, false, true}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("step 6 (expect_pref chapter): stored 3, expected 0"),
              std::string::npos)
        << errors[0];
}

// Goes through three states of a store file: created by a run, emptied for a fresh start, and
// unreadable.
TEST_F(ScenarioRunnerTest, PrefsFileCarriesProgressBetweenRuns) {
    const std::string store = (dir / "progress.db").string();
    json first =
        json::parse(R"({"prefs_file": "progress.db", "prefs": {"TotalPassChapter": 2}, "steps": [
        {"call": "/World/Player", "type": "ScenarioProbe", "method": "Add", "arg": 5},
        {"call": "/World/Player", "type": "ScenarioProbe", "method": "Save"}]})");
    ASSERT_EQ(run(first), 0) << (errors.empty() ? "" : errors[0]);
    // The scenario gave only a file name, so finding it here shows that it was resolved against
    // the scenario's folder.
    ASSERT_TRUE(fs::exists(store));

    std::string error;
    // Opens the file directly, without the runner, to check what reached the disk: 5 from Add and
    // Save, and 2 from the scenario's `prefs` seed.
    PrefStore::use(PrefStore::openFile(store, error));
    EXPECT_EQ(PrefStore::getInt("chapter"), 5);
    EXPECT_EQ(PrefStore::getInt("TotalPassChapter"), 2);
    // The store was installed through a static call, so it is not tied to this scope. It is
    // replaced here before the next run opens the same file.
    PrefStore::use(nullptr);

    // A fresh install starts from an empty store whatever the file held.
    json fresh = json::parse(R"({"prefs_file": "progress.db", "prefs_fresh": true, "steps": [
        {"expect_pref": "chapter", "equals": null},
        {"expect_pref": "TotalPassChapter", "equals": null}]})");
    // The file held 5 and 2 a moment ago, so two nulls can only come from the emptied store.
    EXPECT_EQ(run(fresh), 0) << (errors.empty() ? "" : errors[0]);

    // A store file that is not a database is kept aside; the run goes on.
    const std::string broken = (dir / "broken.db").string();
    std::ofstream(broken) << "not a database";
    json second = json::parse(R"({"prefs_file": "broken.db", "steps": [
        {"call": "/World/Player", "type": "ScenarioProbe", "method": "Save"}]})");
    ASSERT_EQ(run(second), 0) << (errors.empty() ? "" : errors[0]);
    // At least the error about the file and the pref line from Save, which shows that the run had
    // a working store after setting the bad file aside.
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[0]["level"], "error");
    EXPECT_NE(trace[0]["log"].get<std::string>().find("broken.db.unreadable"), std::string::npos);
    // The old content must survive byte for byte under the new name, so that nothing a player had
    // is lost.
    std::ifstream kept(broken + ".unreadable");
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    std::string bytes((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "not a database");
}

// Runs scenarios through files. The objects come from scene files that a test writes next to the
// scenario, so the base fixture's /World/Player exists only if a scene declares it.
class SceneScenarioTest : public ScenarioRunnerTest {
  protected:
    void write(const char* name, const std::string& text) { std::ofstream(dir / name) << text; }
    // Writes the scenario over the one from the previous call, so a test can change the document
    // and run it again. No setup hook is set and scene loading keeps its default, unlike in run().
    int runFile(const json& scenario) {
        trace.clear();
        errors.clear();
        const std::string file = (dir / "scenario.json").string();
        std::ofstream(file) << scenario.dump();
        RunSettings s;
        s.traceLine = [this](const std::string& l) { trace.push_back(json::parse(l)); };
        s.errorLine = [this](const std::string& l) { errors.push_back(l); };
        return runScenarioFile(file, s);
    }
};

// The first expect comes before any frame step and already finds the player, so the scene must be
// loaded before step 1 runs. After one frame `updates` is 1.
TEST_F(SceneScenarioTest, FirstSceneLoadsInFrameOneFromTheScenarioBuildList) {
    write("Lab.json", R"({"scene": "Lab", "objects": [
        {"name": "World", "children": [
          {"name": "Player", "position": [0, 1, 0],
           "components": [{"type": "ScenarioProbe", "fields": {"count": 3, "label": "lab"}}]}]}]})");
    write("Yard.json", R"({"scene": "Yard", "objects": []})");
    json sc = json::parse(R"({"build": ["Lab.json", "Yard.json"], "steps": [
        {"expect": "/World/Player", "type": "ScenarioProbe", "field": "count", "equals": 3},
        {"frames": 1},
        {"expect": "/World/Player", "type": "ScenarioProbe", "field": "updates", "equals": 1},
        {"expect": "/World/Player", "field": "position", "equals": [0, 1, 0]}]})");
    ASSERT_EQ(runFile(sc), 0) << (errors.empty() ? "" : errors[0]);
    ASSERT_FALSE(trace.empty());
    // No `dt` is given, so the time shows the default frame of 1/60 s, rounded to six decimals.
    EXPECT_EQ(trace[0], json::parse(R"({"frame":1,"t":0.016667,"scene":"Lab"})"));
    // Without `start` the first entry of the build list was loaded; now the named one is. The
    // expect with null holds because a path that finds nothing reads as null.
    sc["start"] = "Yard";
    sc["steps"] = json::parse(R"([{"expect": "/World", "field": "name", "equals": null}])");
    EXPECT_EQ(runFile(sc), 0) << "Yard has no /World";
    EXPECT_EQ(trace[0]["scene"], "Yard");
}

TEST_F(SceneScenarioTest, FirstSceneThatCannotLoadIsExitTwo) {
    // Two objects carry an unknown type on purpose: the scene has two faults, and the test still
    // wants a single error line.
    write("Lab.json",
          R"({"scene": "Lab", "objects": [{"name": "A", "components": [{"type": "Nope"}]},
                                                     {"name": "B", "components": [{"type": "Nope"}]}]})");
    write("Yard.json", R"({"scene": "Yard", "objects": []})");
    struct Case {
        const char* start;
        const char* says;
    };
    // The build list has two scenes, so index 7 is past its end. `Lab` is listed but cannot be
    // loaded, and `../Yard` is refused as a name even though a Yard is in the list.
    const Case cases[] = {
        {R"("../Yard")", "not a scene name"},
        {R"("/etc/passwd")", "not a scene name"},
        {R"("Nowhere")", "\"start\""},
        {R"(7)", "no scene at build index 7"},
        {R"("Lab")", "\"start\": scene \"Lab\" cannot be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        json sc = json::parse(R"({"build": ["Lab.json", "Yard.json"], "steps": [{"frames": 1}]})");
        // Each `start` is JSON text, which is why the names carry their own quotes and 7 arrives
        // as a number, taken as a build index.
        sc["start"] = json::parse(c.start);
        EXPECT_EQ(runFile(sc), 2);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find('\n'), std::string::npos);
    }
}

// Follows a click through its whole chain: the button's onClick calls SaveAction on /Marker, which
// writes to the store and so leaves a `pref` line. The second click comes after the button's
// parent group was made non-interactable and must have no effect.
TEST_F(SceneScenarioTest, ClicksGoThroughTheUiEventSystem) {
    write("Menu.json", R"({"scene": "Menu", "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Panel", "components": [{"type": "CanvasGroup"}], "children": [
            {"name": "Play", "components": [{"type": "Button", "fields": {"onClick": [
              {"target": "/Marker", "type": "SaveOnComplete", "method": "SaveAction"}]}}]}]}]},
        {"name": "Marker", "components": [{"type": "SaveOnComplete", "fields": {"Identifier": "played"}}]}]})");
    json sc = json::parse(R"({"build": ["Menu.json"], "steps": [
        {"click": "/Canvas/Panel/Play"},
        {"frames": 1},
        {"set": "/Canvas/Panel", "type": "CanvasGroup", "field": "interactable", "value": false},
        {"click": "/Canvas/Panel/Play"},
        {"frames": 1}]})");
    ASSERT_EQ(runFile(sc), 0) << (errors.empty() ? "" : errors[0]);
    std::vector<json> writes;
    for (const json& l : trace)
        if (l.contains("pref")) writes.push_back(l);
    // Two clicks and one write: the blocked click does nothing, and it is not an error either,
    // since the run exited with 0.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["frame"], 1);

    // Only the steps change; the build list stays. /Marker has no button and lies outside the
    // canvas, so clicking it is an error that ends the run with 2, unlike the click on a disabled
    // button.
    sc["steps"] = json::parse(R"([{"click": "/Marker"}])");
    EXPECT_EQ(runFile(sc), 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("step 1 (click /Marker)"), std::string::npos) << errors[0];
}

} // namespace
} // namespace tether::app
