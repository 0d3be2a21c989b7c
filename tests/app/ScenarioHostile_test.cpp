// Scenarios written to break the runner: each ends with exit 0, 1 or 2, one
// error line per problem, trace lines that are JSON, and no crash or hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "game/RegisterTypes.h"
#include "platform/core/Engine.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/scene/ContentRoot.h"
#include "platform/spline/SplineFollower.h"
#include "support/JsonMutator.h"
#include "support/TempDir.h"

namespace tether::app {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;
using tether::testing::JsonMutator;
using tether::testing::TempDir;

class ScenarioHostileTest : public ::testing::Test {
  protected:
    ScenarioHostileTest() { registerAllTypes(); }

    RunSettings settings(bool loadScenes) {
        RunSettings s;
        s.loadScenes = loadScenes;
        s.traceLine = [](const std::string& l) {
            EXPECT_EQ(l.find('\n'), std::string::npos);
            EXPECT_TRUE(json::accept(l)) << l;
        };
        s.errorLine = [this](const std::string& l) { errors.push_back(l); };
        if (!loadScenes)
            s.setup = [](Engine& e) {
                GameObject& world = e.createObject("World");
                GameObject& player = e.createObject("Player", &world.transform());
                player.addComponent<MeshRenderer>();
                player.addComponent<SplineFollower>();
            };
        return s;
    }
    int run(const json& scenario) {
        errors.clear();
        return runScenarioJson(scenario, "s.json", dir.path().string(), settings(false));
    }
    void expectOneLine() {
        for (auto& e : errors)
            EXPECT_EQ(e.find_first_of(std::string("\n\0", 2)), std::string::npos) << e;
    }

    TempDir dir;
    std::vector<std::string> errors;
};

TEST_F(ScenarioHostileTest, HostileStepsAreOneClearLineAndExitTwo) {
    struct Case {
        const char* scenario;
        const char* says;
    };
    const Case cases[] = {
        // A frame count no run could finish, however it is reached.
        {R"({"dt": 1e-9, "steps": [{"seconds": 1000}]})",
         R"(step 1 {"seconds":1000}: "seconds" at dt 1e-09 is more than 100000000 frames)"},
        {R"({"dt": 1e-300, "steps": [{"seconds": 1}]})", "is more than 100000000 frames"},
        {R"({"steps": [{"frames": 18446744073709551615}]})", "\"frames\" must be a whole number"},
        {R"({"steps": [{"frames": -1}]})", "\"frames\" must be a whole number"},
        // Numbers a float cannot hold.
        {R"({"steps": [{"move": "/World/Player", "position": [1e300, 0, 0]}]})",
         "\"position\" must be a list of 3 numbers"},
        {R"({"steps": [{"mouse_axes": [0, -1e300]}]})", "\"mouse_axes\" must be [x, y]"},
        {R"({"steps": [{"set": "/World/Player", "field": "position", "value": [0, 1e300, 0]}]})",
         "position: number out of the single-precision range"},
        {R"({"steps": [{"call": "/World/Player", "type": "SplineFollower", "method": "SetPercent", "arg": 1e300}]})",
         "argument out of the single-precision range"},
        // Whole numbers past 32 bits do not wrap into a valid enum value.
        {R"({"steps": [{"set": "/World/Player", "type": "MeshRenderer", "field": "shape", "value": 4294967296}]})",
         "shape: expected one of box"},
        // Names with line breaks and quotes stay on one line.
        {R"({"steps": [{"call": "/World/Player", "type": "No\nSuch", "method": "X"}]})",
         R"(unknown type "No\nSuch")"},
        {R"({"steps": [{"call": "/World/\"Player\n", "method": "SetActive", "arg": true}]})",
         R"(step 1 (call /World/"Player\n): no object at this path)"},
        {R"({"steps": [{"get": "/World/Player", "field": "na\u0000me"}]})",
         R"(unknown field "na\u0000me" on GameObject)"},
        {R"({"steps": [{"get": "/World/Player", "type": "MeshRenderer", "field": "color[99999999999]"}]})",
         "bad index"},
        {R"({"steps": [{"frames": 1}], "prefs_file": "."})", "\"prefs_file\": cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        EXPECT_EQ(run(json::parse(c.scenario)), RunError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        expectOneLine();
    }
}

TEST_F(ScenarioHostileTest, ScenarioFilesNestedTooDeeplyAreRefused) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    for (const std::string& text : {R"({"steps": [{"frames": 1, "comment": )" + deep + "}]}",
                                    R"({"steps": [{"frames": "x", "comment": )" + deep + "}]}",
                                    R"({"sdk": {"a": )" + deep + "}, \"steps\": []}"}) {
        const std::string file = dir.write("deep.json", text);
        errors.clear();
        EXPECT_EQ(runScenarioFile(file, settings(false)), RunError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "tether run: " + file + ": JSON nested deeper than 1000 levels");
    }
}

// A scenario's own build list: every file loads by the name it declares, so
// a name that is no scene name, or one that two files share, is refused.
TEST_F(ScenarioHostileTest, BuildListNamesMustBeSceneNamesAndUnique) {
    dir.write("Lab.json", R"({"scene": "Lab", "objects": []})");
    dir.write("Lab2.json", R"({"scene": "Lab", "objects": []})");
    dir.write("Up.json", R"({"scene": "../Lab", "objects": []})");
    dir.write("Line.json", R"({"scene": "La\nb", "objects": []})");
    struct Case {
        const char* build;
        const char* says;
    };
    const Case cases[] = {
        {R"(["Lab.json", "Lab2.json"])", R"(Lab2.json are both scene "Lab")"},
        {R"(["Up.json"])", R"(names its scene "../Lab", which is not a scene name)"},
        {R"(["Line.json"])", R"(names its scene "La\nb")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        json sc = {{"build", json::parse(c.build)}, {"steps", json::array()}};
        const std::string file = dir.write("s.json", sc.dump());
        errors.clear();
        EXPECT_EQ(runScenarioFile(file, settings(true)), RunError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        expectOneLine();
    }
}

// Frames a scenario asks for, or -1 when it does not parse.
int64_t framesOf(const json& doc, const fs::path& dir) {
    Scenario sc;
    sc.dir = dir.string();
    std::string error;
    if (!parseScenario(doc, sc, error)) return -1;
    int64_t n = 0;
    for (const Step& s : sc.steps) {
        if (s.kind == StepKind::Frames) n += s.spec["frames"].get<int64_t>();
        if (s.kind == StepKind::Seconds) n += std::llround(s.spec["seconds"].get<double>() / sc.dt);
    }
    return n;
}

// Seeded mutations of the shipped scenarios. Every one is parsed; the short
// ones also run against their scenes. A failure names its case to replay.
TEST_F(ScenarioHostileTest, MutatedShippedScenariosRunOrFailCleanly) {
    const fs::path folder = fs::path(contentRoot()) / "scenarios";
    std::vector<json> scenarios;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json")
            scenarios.push_back(json::parse(std::ifstream(entry.path())));
    std::sort(scenarios.begin(), scenarios.end(),
              [](const json& a, const json& b) { return a.dump() < b.dump(); });
    ASSERT_FALSE(scenarios.empty());

    JsonMutator mutator(7);
    int ran = 0;
    for (int i = 0; i < 300; ++i) {
        json doc = mutator.mutate(scenarios[static_cast<size_t>(i) % scenarios.size()]);
        // The store may only ever be a file of this test.
        if (doc.is_object() && doc.contains("prefs_file"))
            doc["prefs_file"] = (dir.path() / "progress.db").string();
        SCOPED_TRACE("case " + std::to_string(i) + ": " + doc.dump());
        // Ones that do not parse stop before running anything; of the rest,
        // only short runs, and only so many.
        const int64_t frames = framesOf(doc, folder);
        if (frames > 120 || (frames >= 0 && ran >= 8)) continue;
        if (frames >= 0) ++ran;
        errors.clear();
        const int code = runScenarioJson(doc, "m.json", folder.string(), settings(true));
        EXPECT_TRUE(code == RunOk || code == RunExpectFailed || code == RunError) << code;
        if (frames < 0) {
            EXPECT_EQ(code, RunError);
        }
        if (code == RunError) {
            EXPECT_FALSE(errors.empty());
        }
        expectOneLine();
        if (HasFailure()) break;
    }
    EXPECT_EQ(ran, 8);
}

} // namespace
} // namespace tether::app
