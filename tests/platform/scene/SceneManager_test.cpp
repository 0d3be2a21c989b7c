/*
 * Checks how a scene manager reads a build file into a scene list and then loads scenes from that
 * list. The fixture writes one build file and three scenes into a temporary directory and reads
 * the build file while it is constructed, so its tests start with a list of three and no scene
 * loaded. A test then either loads at once with loadNow, or asks with loadScene and steps a frame
 * before looking at engine paths, the active scene and the log. The last test skips the fixture
 * and loads the default build file instead.
 */
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include "game/RegisterTypes.h"
#include "platform/scene/SceneTestTypes.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace tether::testing {
namespace {

class SceneManagerTest : public EngineFixture {
  protected:
    SceneManagerTest() {
        registerSceneTestTypes();
        creationLog().clear();
        // List order gives the build indices: Boot is 0, Menu is 1, Broken is 2, so 3 is the first
        // index out of range.
        dir.write("build.json", R"({
            "scenes": [{"name": "Boot", "file": "scenes/Boot.json"},
                       {"name": "Menu", "file": "scenes/Menu.json"},
                       {"name": "Broken", "file": "scenes/Broken.json"}],
            "layers": {"Hands": 9}, "tags": ["Monster"]})");
        // Layer and tag are given by name, so the build file has to be read before this scene
        // loads; Hands then becomes layer 9.
        dir.write("scenes/Boot.json",
                  R"({"objects": [{"name": "BootThing", "tag": "Monster", "layer": "Hands"}]})");
        dir.write("scenes/Menu.json", R"({"assets": {"Item/Key": {"type": "TestItem"}},
            "objects": [{"name": "MenuThing", "components": [{"type": "TestRecorder", "fields": {"item": {"asset": "Item/Key"}}}]}]})");
        // Two objects with one fault each, so a test can tell whether loading reports the second
        // after meeting the first.
        dir.write(
            "scenes/Broken.json",
            R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}, {"name": "Y", "tag": "Nah"}]})");
        std::string error;
        EXPECT_TRUE(manager.loadBuildFile((dir.path() / "build.json").string(), error)) << error;
    }
    // The layer table is reached through static calls and outlives the engine, so without this
    // reset Hands would still be defined in later tests.
    ~SceneManagerTest() override { Layers::resetToDefaults(); }
    TempDir dir;
    SceneManager manager{engine};
    /// A logged line containing `text` (lines carry the file's full path).
    bool logged(const std::string& text) const {
        for (auto& l : log.lines)
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(SceneManagerTest, BuildFileGivesScenesLayersAndTags) {
    ASSERT_EQ(manager.buildList().size(), 3u);
    EXPECT_EQ(manager.buildList()[1].name, "Menu");
    EXPECT_EQ(Layers::nameToLayer("Hands"), 9);
    EXPECT_TRUE(Layers::isTag("Monster"));
    std::string error;
    ASSERT_TRUE(manager.loadNow("Boot", error)) << error;
    EXPECT_EQ(engine.findPath("/BootThing")->layer(), 9);
    EXPECT_EQ(manager.activeSceneName(), "Boot");
    EXPECT_EQ(manager.activeSceneIndex(), 0);
}

TEST_F(SceneManagerTest, LoadsByNameAndIndexAtTheStartOfTheNextFrame) {
    std::vector<std::string> loads;
    // The callback holds a reference to the local list, which therefore has to outlive the frames
    // stepped below.
    manager.onLoaded([&](const std::string& n) { loads.push_back(n); });
    std::string error;
    ASSERT_TRUE(manager.loadNow("Boot", error)) << error;

    // loadScene only records the request; the swap happens inside stepFrames, so the old object
    // can still be found on the next line.
    manager.loadScene("Menu");
    EXPECT_NE(engine.findPath("/BootThing"), nullptr) << "nothing changes before the next frame";
    stepFrames(1);
    EXPECT_EQ(engine.findPath("/BootThing"), nullptr);
    EXPECT_NE(engine.findPath("/MenuThing"), nullptr);
    EXPECT_EQ(manager.activeSceneIndex(), 1);

    manager.loadScene(0);
    stepFrames(1);
    EXPECT_NE(engine.findPath("/BootThing"), nullptr);
    EXPECT_EQ(loads, (std::vector<std::string>{"Boot", "Menu", "Boot"}));
}

TEST_F(SceneManagerTest, NamesOffTheListLoadNothing) {
    std::string error;
    ASSERT_TRUE(manager.loadNow("Boot", error));
    struct Case {
        std::function<void()> request;
        const char* logged;
    };
    const Case cases[] = {
        {[&] { manager.loadScene("Nope"); }, "Scene \"Nope\" is not in the build list"},
        {[&] { manager.loadScene("../scenes/Menu"); }, "\"../scenes/Menu\" is not a scene name"},
        {[&] { manager.loadScene("scenes/Menu.json"); }, "is not a scene name"},
        {[&] { manager.loadScene(""); }, "is not a scene name"},
        {[&] { manager.loadScene(3); }, "build index 3 is out of range"},
        {[&] { manager.loadScene(-1); }, "build index -1 is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // Drops the lines of the previous case. Three cases expect the same words, so an old line
        // could otherwise satisfy a later one.
        log.lines.clear();
        c.request();
        stepFrames(1);
        EXPECT_TRUE(logged(c.logged));
        EXPECT_NE(engine.findPath("/BootThing"), nullptr);
        EXPECT_EQ(manager.activeSceneName(), "Boot");
    }
    // loadNow hands its refusal back through the error string, so no frame is stepped and the log
    // is not consulted.
    EXPECT_FALSE(manager.loadNow("../Boot", error));
    EXPECT_NE(error.find("not a scene name"), std::string::npos);
}

TEST_F(SceneManagerTest, ABrokenSceneLogsEachProblemAndTheCurrentSceneStays) {
    std::string error;
    ASSERT_TRUE(manager.loadNow("Boot", error));
    manager.loadScene("Broken");
    stepFrames(1);
    EXPECT_TRUE(log.contains("Scene \"Broken\" was not loaded; the current scene stays"));
    EXPECT_TRUE(logged("/X: components[0]: unknown type \"Nope\""));
    EXPECT_TRUE(logged("/Y: tag: unknown tag \"Nah\""));
    EXPECT_NE(engine.findPath("/BootThing"), nullptr);
    EXPECT_EQ(engine.findPath("/X"), nullptr);
    EXPECT_EQ(manager.activeSceneName(), "Boot");
    EXPECT_FALSE(manager.loadNow("Broken", error));
    // Broken has now been tried twice, yet the count is 2 and not 4: the list holds the problems
    // of the latest load only.
    EXPECT_EQ(manager.lastProblems().size(), 2u);
}

TEST_F(SceneManagerTest, ReloadingASceneKeepsItsAssets) {
    std::string error;
    ASSERT_TRUE(manager.loadNow("Menu", error)) << error;
    TestItem* key = engine.findPath("/MenuThing")->getComponent<TestRecorder>()->item;
    ASSERT_NE(key, nullptr);
    // Changes the asset in memory only. Finding the same pointer and the count of 3 after the
    // reload shows the asset was kept, not read again from the scene file.
    key->count = 3;
    manager.loadScene("Menu");
    stepFrames(1);
    TestRecorder* again = engine.findPath("/MenuThing")->getComponent<TestRecorder>();
    EXPECT_EQ(again->item, key);
    EXPECT_EQ(again->item->count, 3);
}

TEST_F(SceneManagerTest, BadBuildFilesAreRefusedWhole) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"scenes": [)", "malformed JSON"},
        {R"({"scenes": {}})", "a build file needs \"scenes\""},
        {R"({"scenes": [{"name": "../x", "file": "a.json"}]})", "\"../x\" is not a scene name"},
        {R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "A", "file": "b.json"}]})",
         "listed twice"},
        {R"({"scenes": [], "layers": {"Big": 40}})", "layers.Big: expected an index from 0 to 31"},
        {R"({"scenes": [], "tags": [3]})", "tags: expected a list of names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(manager.loadBuildFile(dir.write("bad.json", c.text), error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Still the three scenes read by the fixture: a refused file must not clear or partly
        // replace the list, even when its own list is valid and only its layers or tags are bad.
        EXPECT_EQ(manager.buildList().size(), 3u);
    }
    std::string error;
    EXPECT_FALSE(manager.loadBuildFile((dir.path() / "missing.json").string(), error));
}

TEST(ShippedBuildList, HasTheGameScenesLayersAndTags) {
    registerAllTypes(); // the game's scenes hold the game's components
    Engine engine;
    SceneManager& manager = engine.service<SceneManager>();
    EXPECT_EQ(SceneManager::instance(), &manager);
    std::string error;
    ASSERT_TRUE(manager.loadBuildFile(SceneManager::defaultBuildFile(), error)) << error;
    // Stops the test here if the list is short, because the lines below index entries 0 to 2.
    ASSERT_GE(manager.buildList().size(), 3u);
    EXPECT_EQ(manager.buildList()[0].name, "Boot");
    EXPECT_EQ(manager.buildList()[1].name, "MainScene");
    EXPECT_EQ(manager.buildList()[2].name, "MC_maps");
    for (const char* layer : {"Default", "UI", "Interactable"})
        EXPECT_GE(Layers::nameToLayer(layer), 0);
    for (const char* tag : {"Untagged", "Player", "ground", "RopeBander"})
        EXPECT_TRUE(Layers::isTag(tag));
    // The scenes load one after another into the same engine, so each one after the first also has
    // to replace its predecessor.
    for (auto& entry : manager.buildList())
        EXPECT_TRUE(manager.loadNow(entry.name, error)) << error;
}

} // namespace
} // namespace tether::testing
