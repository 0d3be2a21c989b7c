#include "app/ScenarioRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/RegisterTypes.h"

namespace tether::app {
namespace {

using json = nlohmann::json;

// Runs steps against the input fixture scene: a player on a floor with a
// wall 5.5 m behind, the stick at the bottom left, a wide "Fire" button over
// the middle of the right half and a hidden "Cover" over the whole screen.
struct FingerRun {
    int exit = -1;
    std::vector<json> trace;
    std::vector<std::string> errors;

    std::vector<json> with(const char* key) const {
        std::vector<json> out;
        for (const json& l : trace)
            if (l.contains(key)) out.push_back(l);
        return out;
    }
    // The value of the last `get` line.
    json got() const { return with("get").empty() ? json() : with("get").back()["value"]; }
};

FingerRun runFingers(const std::string& steps) {
    registerAllTypes();
    FingerRun r;
    json sc = {{"build", {"fixtures/input/fingers.json"}}, {"dt", 0.02}};
    sc["steps"] = json::parse(steps);
    RunSettings s;
    s.traceLine = [&r](const std::string& l) { r.trace.push_back(json::parse(l)); };
    s.errorLine = [&r](const std::string& l) { r.errors.push_back(l); };
    r.exit = runScenarioJson(sc, "fingers.json",
                             std::string(TETHER_SOURCE_DIR) + "/content/scenarios", s);
    return r;
}

float horizontalDistance(const json& a, const json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

TEST(ScenarioInput, StickHoldsADeflectionForItsTimeThenLetsGo) {
    struct Case {
        const char* stick;
        double seconds;
        std::vector<float> at; // where the player stands after it
    };
    // 10 m/s at full stick, along the camera's axes; the hold lasts exactly
    // its time of physics steps.
    const Case cases[] = {
        {"[0, 1]", 0.5, {0, 0.76f, 5}},
        {"[1, 0]", 0.3, {3, 0.76f, 0}},
        {"[0, -0.5]", 0.4, {0, 0.76f, -2}},
        {"[-0.6, 0.8]", 0.5, {-3, 0.76f, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stick);
        const FingerRun r = runFingers(R"([{"frames": 2}, {"stick": )" + std::string(c.stick) +
                                       R"(, "seconds": )" + std::to_string(c.seconds) + R"(},
            {"get": "/Player", "field": "position"},
            {"expect": "/Canvas/Stick", "type": "Joystick", "field": "joypressed", "equals": false},
            {"expect": "/Canvas/Stick/Handle", "type": "RectTransform", "field": "anchoredPosition", "equals": [0, 0, 0]},
            {"seconds": 0.5}, {"get": "/Player", "field": "position"}])");
        ASSERT_EQ(r.exit, 0) << (r.errors.empty() ? "" : r.errors[0]);
        const auto gets = r.with("get");
        ASSERT_EQ(gets.size(), 2u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(gets[0]["value"][i].get<float>(), c.at[i], 0.02f) << i;
        EXPECT_EQ(horizontalDistance(gets[0]["value"], gets[1]["value"]), 0) << "let go: stands";
    }
}

TEST(ScenarioInput, LookDragsTurnTheViewAndNeverPressAControl) {
    struct Case {
        const char* look;
        std::vector<float> euler; // of the player afterwards
    };
    // 10 pixels turn the view by a degree; a drag longer than the right half
    // of the screen is several strokes.
    const Case cases[] = {
        {"[300, 0]", {0, 30, 0}},  {"[-450, 0]", {0, 315, 0}}, {"[0, 200]", {340, 0, 0}},
        {"[0, -150]", {15, 0, 0}}, {"[4000, 0]", {0, 40, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        const FingerRun r = runFingers(R"([{"frames": 1}, {"look": )" + std::string(c.look) +
                                       R"(}, {"get": "/Player", "field": "eulerAngles"}])");
        ASSERT_EQ(r.exit, 0) << (r.errors.empty() ? "" : r.errors[0]);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(r.got()[i].get<float>(), c.euler[i], 0.01f) << i;
        EXPECT_TRUE(r.with("pref").empty()) << "the drag pressed the Fire button";
    }
}

TEST(ScenarioInput, LookAtTurnsUntilTheCameraFacesTheTarget) {
    // Behind and to the left, far above, a point below: each ends facing it.
    for (const char* target : {R"("/Crate")", R"("/Lamp")", "[3, -2, 4]", "[0, 1.36, -9]"}) {
        SCOPED_TRACE(target);
        const FingerRun r = runFingers(R"([{"frames": 1}, {"look_at": )" + std::string(target) +
                                       R"(, "within": 1}])");
        ASSERT_EQ(r.exit, 0) << (r.errors.empty() ? "" : r.errors[0]);
        const auto done = r.with("look_at");
        ASSERT_EQ(done.size(), 1u);
        EXPECT_LE(done[0]["off"].get<double>(), 1.0);
        EXPECT_TRUE(r.with("pref").empty());
    }
}

TEST(ScenarioInput, WalkToSteersTheStickThere) {
    // Looking up at the lamp first: the stick is steered through a pitched camera.
    const FingerRun r = runFingers(R"([{"frames": 2}, {"look_at": "/Lamp"},
        {"walk_to": "/Crate", "within": 0.5}, {"get": "/Player", "field": "position"},
        {"walk_to": [4, 0, 2], "within": 0.3}, {"get": "/Player", "field": "position"}])");
    ASSERT_EQ(r.exit, 0) << (r.errors.empty() ? "" : r.errors[0]);
    const auto gets = r.with("get");
    ASSERT_EQ(gets.size(), 2u);
    EXPECT_LE(horizontalDistance(gets[0]["value"], json{-6, 0.5, -3}), 0.5f);
    EXPECT_LE(horizontalDistance(gets[1]["value"], json{4, 0, 2}), 0.3f);
    EXPECT_EQ(r.with("walk_to").size(), 2u);
}

TEST(ScenarioInput, TapPressesTheControlUnderTheFinger) {
    const FingerRun r = runFingers(R"([{"frames": 1}, {"tap": "/Canvas/Fire"}, {"frames": 1}])");
    ASSERT_EQ(r.exit, 0) << (r.errors.empty() ? "" : r.errors[0]);
    const auto writes = r.with("pref");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["pref"], "tapped");
}

TEST(ScenarioInput, UntilRunsFramesUntilTheValueHolds) {
    const FingerRun r = runFingers(R"([{"frames": 1},
        {"until": "/Player", "field": "name", "equals": "Player"},
        {"set": "/Fuse", "field": "active", "value": true},
        {"until": "/Fuse", "field": "active", "equals": null, "timeout": 2}])");
    ASSERT_EQ(r.exit, 0) << (r.errors.empty() ? "" : r.errors[0]);
    const auto lines = r.with("until");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["waited"], 0) << "a value that already holds waits for nothing";
    EXPECT_EQ(lines[1]["ok"], true);
    EXPECT_NEAR(lines[1]["waited"].get<double>(), 0.5, 0.021);
}

// A helper that cannot do what it is asked fails the run like a failed
// expect (exit 1, one line naming the step) and ends it there.
TEST(ScenarioInput, HelpersThatCannotDoTheirPartStopTheRun) {
    struct Case {
        const char* steps;
        const char* says;
    };
    const Case cases[] = {
        {R"([{"set": "/Canvas/Cover", "field": "active", "value": true},
             {"stick": [0, 1], "seconds": 1}])",
         "step 2 (stick): /Canvas/Stick is covered at (300, 400) by /Canvas/Cover"},
        {R"([{"set": "/Canvas/Cover", "field": "active", "value": true}, {"tap": "/Canvas/Fire"}])",
         "(tap /Canvas/Fire): /Canvas/Fire is covered"},
        {R"([{"set": "/Canvas/Fire", "field": "active", "value": false}, {"tap": "/Canvas/Fire"}])",
         "reaches nothing"},
        {R"([{"set": "/Canvas/Cover", "field": "active", "value": true}, {"look": [100, 0]}])",
         "no room to drag"},
        {R"([{"set": "/Player", "type": "CameraMovement", "field": "enabled", "value": false},
             {"look_at": "/Crate"}])",
         "the view does not turn"},
        {R"([{"look_at": "/Lamp", "timeout": 0.1}])", "degrees away from /Lamp after 0.10 s"},
        {R"([{"walk_to": [0, 0, -9], "timeout": 2}])", "m from [0,0,-9] after 2.00 s of walking"},
        {R"([{"until": "/Crate", "field": "active", "equals": false, "timeout": 0.2}])",
         "(until /Crate): active is still true after 0.2 s, expected false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        json steps = json::parse(c.steps);
        steps.push_back(json::parse(R"({"get": "/Player", "field": "name"})"));
        const FingerRun r = runFingers(steps.dump());
        EXPECT_EQ(r.exit, 1);
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_NE(r.errors[0].find(c.says), std::string::npos) << r.errors[0];
        EXPECT_TRUE(r.with("get").empty()) << "the run went on";
    }
}

} // namespace
} // namespace tether::app
