// Scene data written to break the loader: every case must end in a loaded
// scene or in located one-line problems with the old scene untouched, and
// never in a crash, a hang or half a scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/reflect/JsonText.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/ContentRoot.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneTestTypes.h"
#include "support/EngineFixture.h"
#include "support/JsonMutator.h"
#include "support/TempDir.h"

namespace tether::testing {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Fires its event from an operation the event itself may call.
class TestEcho : public Component {
  public:
    SceneEvent onFire;
    int fired = 0;
    void Fire() {
        ++fired;
        onFire.invoke();
    }
    static void reflect(TypeBuilder<TestEcho>& t) {
        t.event("onFire", &TestEcho::onFire).method("Fire", &TestEcho::Fire);
    }
};

// Throws from every creation hook; asks for a scene load when it starts.
class TestThrower : public Component {
  public:
    std::string loadOnStart;
    void awake() override { throw std::runtime_error("awake failed"); }
    void onEnable() override { throw std::runtime_error("enable failed"); }
    void start() override {
        if (!loadOnStart.empty()) SceneManager::instance()->loadScene(loadOnStart);
        throw std::runtime_error("start failed");
    }
    static void reflect(TypeBuilder<TestThrower>& t) {
        t.field("loadOnStart", &TestThrower::loadOnStart);
    }
};

void registerHostileTypes() {
    registerSceneTestTypes();
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry::global().component<TestEcho>("TestEcho");
    TypeRegistry::global().component<TestThrower>("TestThrower");
}

std::string nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<size_t>(depth), '[') + inner +
           std::string(static_cast<size_t>(depth), ']');
}

std::string recorderWith(const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": )" +
           fields + "}]}]}";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SceneLoaderHostileTest : public EngineFixture {
  protected:
    SceneLoaderHostileTest() { registerHostileTypes(); }
    TempDir dir;
    AssetStore store{(dir.path() / "assets").string()};
    SceneLoader loader{engine, store};
    std::vector<std::string> problems;
    LoadedScene loaded;

    bool load(const std::string& text) {
        problems.clear();
        return loader.loadText(text, "t.json", "t", SceneLoadOptions{}, loaded, problems);
    }
    std::string allProblems() const {
        std::string s;
        for (auto& p : problems)
            s += p + "\n";
        return s;
    }
};

TEST_F(SceneLoaderHostileTest, HostileValuesAreOneLineProblemsAndTheOldSceneStays) {
    struct Case {
        std::string doc;
        std::string expected;
    };
    const Case cases[] = {
        // Nesting that would exhaust the stack when the value is copied or printed.
        {recorderWith(R"({"mode": )" + nested(100000) + "}"),
         "t.json: JSON nested deeper than 1000 levels"},
        {recorderWith(R"({"enabled": true, "offset": )" + nested(100000) + "}"),
         "t.json: JSON nested deeper than 1000 levels"},
        {R"({"objects": )" + nested(300000) + "}", "t.json: JSON nested deeper than 1000 levels"},
        // Just under the limit: an ordinary located problem.
        {recorderWith(R"({"mode": )" + nested(990) + "}"),
         "t.json: /A: TestRecorder.mode: expected one of Calm, Angry, got a list"},
        {recorderWith(R"({"numbers": )" + nested(990, "1") + "}"),
         "t.json: /A: TestRecorder.numbers[0]: expected an integer, got a list"},
        // Numbers a float cannot hold would become infinity.
        {R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
         "t.json: /A: position: expected [x, y, z] of single-precision numbers"},
        {R"({"objects": [{"name": "A", "scale": [1, -1e39, 1]}]})",
         "t.json: /A: scale: expected [x, y, z] of single-precision numbers"},
        {recorderWith(R"({"speed": 1e300})"),
         "t.json: /A: TestRecorder.speed: number out of the single-precision range"},
        {recorderWith(R"({"offset": [0, -1e300, 0]})"),
         "t.json: /A: TestRecorder.offset: number out of the single-precision range"},
        {recorderWith(R"({"part": {"length": 3.5e38}})"),
         "t.json: /A: TestRecorder.part.length: number out of the single-precision range"},
        {R"({"objects": [], "navmesh": {"agentRadius": 1e300}})",
         "t.json: navmesh.agentRadius: expected a number >= 0"},
        // Whole numbers past 32 bits are not wrapped into a valid value.
        {recorderWith(R"({"mode": 4294967296})"), "t.json: /A: TestRecorder.mode: expected one of"},
        {recorderWith(R"({"mode": 18446744073709551615})"),
         "t.json: /A: TestRecorder.mode: expected one of"},
        {recorderWith(R"({"count": -9223372036854775808})"),
         "t.json: /A: TestRecorder.count: integer out of the 32-bit range"},
        // Names with line breaks and NULs stay on one line, escaped.
        {R"({"objects": [{"name": "A", "components": [{"type": "No\nSuch"}]}]})",
         R"(t.json: /A: components[0]: unknown type "No\nSuch")"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {"x\u0000y": 1}}]}]})",
         R"(t.json: /A: TestRecorder.x\u0000y: unknown field of TestRecorder)"},
        {R"({"objects": [{"name": "A\nB"}]})",
         R"(t.json: /A\nB: an object name cannot contain line breaks or other control characters)"},
        {R"({"objects": [{"name": "A\u0000B"}]})",
         R"(t.json: /A\u0000B: an object name cannot contain line breaks)"},
        {R"({"objects": [{"name": "..", "children": [{"name": "/"}]}]})",
         "t.json: /..//: an object name cannot contain '/'"},
        {recorderWith(R"({"target": {"ref": "/A/../A"}})"),
         R"(t.json: /A: TestRecorder.target: no object at "/A/../A")"},
        {recorderWith(R"({"item": {"asset": "../../build"}})"),
         R"(t.json: /A: TestRecorder.item: no asset "../../build")"},
    };
    GameObject& old = object("Old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_FALSE(load(c.doc));
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems.front().find(c.expected), 0u) << allProblems();
        for (auto& p : problems)
            EXPECT_EQ(p.find_first_of(std::string("\n\0", 2)), std::string::npos) << p;
        EXPECT_EQ(engine.objectCount(), 1u);
        EXPECT_EQ(engine.roots().front(), &old);
    }
}

TEST_F(SceneLoaderHostileTest, AFolderIsNotASceneFile) {
    EXPECT_FALSE(loader.loadFile(dir.path().string(), {}, loaded, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], dir.path().string() + ": not a scene file (a folder or a device)");
}

// An event wired to call itself (here twice per turn, which would also run
// on exponentially) stops with one error; the next firing works again.
TEST_F(SceneLoaderHostileTest, AnEventThatFiresItselfStopsWithAnError) {
    ASSERT_TRUE(load(R"({"objects": [{"name": "A", "components": [{"type": "TestEcho", "fields":
        {"onFire": [{"target": "/A", "type": "TestEcho", "method": "Fire"},
                    {"target": "/A", "type": "TestEcho", "method": "Fire"}]}}]}]})"))
        << allProblems();
    auto* echo = engine.findPath("/A")->getComponent<TestEcho>();
    ASSERT_TRUE(echo);
    for (int round = 1; round <= 2; ++round) {
        log.lines.clear();
        echo->Fire();
        EXPECT_LE(echo->fired, round * 200);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].text.find("does an event call itself?"), std::string::npos);
    }
}

// Hooks that throw are logged with their place; the scene stays loaded, and
// a load asked for from a hook happens at the start of the next frame.
TEST_F(SceneLoaderHostileTest, ThrowingHooksAndLoadsFromHooks) {
    SceneManager manager(engine);
    const std::string a = dir.write("A.json", R"({"objects": [{"name": "InA", "components": [
        {"type": "TestThrower", "fields": {"loadOnStart": "B"}}, {"type": "TestRecorder"}]}]})");
    const std::string b = dir.write("B.json", R"({"objects": [{"name": "InB", "components": [
        {"type": "TestThrower", "fields": {"loadOnStart": "../A"}}]}]})");
    manager.setBuildList({{"A", a}, {"B", b}});
    std::string error;
    ASSERT_TRUE(manager.loadNow("A", error)) << error;
    EXPECT_TRUE(engine.findPath("/InA"));
    stepFrames(1);
    EXPECT_EQ(manager.activeSceneName(), "A") << "the load waits for the next frame";
    stepFrames(1);
    EXPECT_EQ(manager.activeSceneName(), "B");
    EXPECT_FALSE(engine.findPath("/InA"));
    stepFrames(2);
    EXPECT_EQ(manager.activeSceneName(), "B");
    bool refused = false, located = false;
    for (auto& l : log.lines) {
        refused = refused || l.text.find(R"("../A" is not a scene name)") != std::string::npos;
        located = located || l.text == "awake failed in TestThrower.awake on /InA";
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(located);
}

// Hundreds of seeded mutations of the shipped scenes: each loads, or is
// refused with located one-line problems and the scene before it intact.
// Loaded ones run two frames. A failure names its seed and case to replay.
TEST_F(SceneLoaderHostileTest, MutatedShippedScenesLoadOrReportTheirProblems) {
    std::string error;
    SceneManager manager(engine);
    ASSERT_TRUE(manager.loadBuildFile(SceneManager::defaultBuildFile(), error)) << error;
    std::vector<json> scenes;
    for (const char* file :
         {"scenes/fixtures/Focus.json", "scenes/fixtures/LeftHandPickup.json",
          "scenes/fixtures/Poles.json", "scenes/fixtures/Market.json", "scenes/Boot.json"})
        scenes.push_back(json::parse(readFile(contentRoot() + "/" + file)));

    AssetStore shared; // the game's own asset files
    SceneLoader gameLoader(engine, shared);
    JsonMutator mutator(20260101);
    const int kCases = 500;
    for (int i = 0; i < kCases; ++i) {
        const json& base = scenes[static_cast<size_t>(i) % scenes.size()];
        const json doc = mutator.mutate(base);
        const bool asText = mutator.below(4) == 0;
        const std::string text = asText ? mutator.damage(doc.dump()) : std::string();
        const size_t before = engine.objectCount();
        problems.clear();
        const bool ok =
            asText
                ? gameLoader.loadText(text, "m.json", "m" + std::to_string(i), {}, loaded, problems)
                : gameLoader.loadJson(doc, "m.json", "m" + std::to_string(i), {}, loaded, problems);
        SCOPED_TRACE("case " + std::to_string(i) + ": " + (asText ? text : doc.dump()));
        if (ok) {
            EXPECT_TRUE(problems.empty());
            stepFrames(2);
        } else {
            ASSERT_FALSE(problems.empty());
            for (auto& p : problems) {
                EXPECT_EQ(p.rfind("m.json: ", 0), 0u) << p;
                EXPECT_EQ(p.find_first_of(std::string("\n\0", 2)), std::string::npos) << p;
            }
            EXPECT_EQ(engine.objectCount(), before) << "a refused scene leaves nothing behind";
        }
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasFailure()) break;
    }
}

} // namespace
} // namespace tether::testing
