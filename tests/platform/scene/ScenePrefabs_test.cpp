/*
 * Checks how prefab files are expanded into scene objects: where references lead, how overrides
 * merge, how nesting works and how faults are reported. The fixture writes prefab files to a
 * temporary directory, and its load helper wraps a test's objects in a scene that also holds a
 * Manager, then runs the loader on that text. A test reads the outcome from the engine, from the
 * problem list or from both. Loading is expected to be all or nothing, so refused scenes are
 * followed by checks that the engine holds just what it held before. One test checks prefab files
 * directly, without a scene.
 */
#include <gtest/gtest.h>

#include "platform/scene/AssetStore.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestTypes.h"
#include "support/EngineFixture.h"
#include "support/JsonMutator.h"
#include "support/TempDir.h"

namespace tether::testing {
namespace {

// A locked door with its key: the door's recorder points at its own key,
// at itself and at the scene's manager; its event pings the key.
const char* const kDoor = R"({"name": "Door", "position": [0, 0, 5], "children": [
    {"name": "Key", "position": [1, 0, 0], "components": [{"type": "TestRecorder"}]},
    {"name": "Frame", "children": [{"name": "Bar", "components": [{"type": "TestOther"}]}]}],
  "components": [
    {"type": "TestRecorder", "fields": {
        "count": 1, "target": {"ref": "Key"}, "point": ".", "peer": {"ref": "Key"},
        "part": {"length": 3, "onHit": [{"target": "Key", "type": "TestRecorder",
                                          "method": "Ping"}]},
        "numbers": [1, 2],
        "onDone": [{"target": "Key", "type": "TestRecorder", "method": "Ping"},
                   {"target": "/Manager", "type": "TestRecorder", "method": "Ping"}]}},
    {"type": "TestRecorder", "fields": {"count": 2}}]})";

// Gives each test its own directory, asset store and loader, with Door/Locked already written. The
// store is declared before the loader, which is constructed from it, so it is also destroyed after
// it.
class ScenePrefabsTest : public EngineFixture {
  protected:
    ScenePrefabsTest() {
        registerSceneTestTypes();
        // The creation log is reached through a free function and not owned by the fixture, so
        // entries from an earlier test are dropped before tests check that it is empty.
        creationLog().clear();
        loader.setPrefabsDir(prefabs());
        prefab("Door/Locked", kDoor);
    }
    TempDir dir;
    AssetStore store{(dir.path() / "assets").string()};
    SceneLoader loader{engine, store};
    std::vector<std::string> problems;
    LoadedScene loaded;

    std::string prefabs() const { return (dir.path() / "prefabs").string(); }
    // The full path the loader is expected to print in problems: the name Door/Locked gives the
    // prefabs directory followed by /Door/Locked.json.
    std::string fileOf(const std::string& name) const { return prefabs() + "/" + name + ".json"; }
    void prefab(const std::string& name, const std::string& text) {
        dir.write("prefabs/" + name + ".json", text);
    }
    // Takes the text of one or more objects separated by commas and splices it in after the
    // Manager. Empty text would leave a trailing comma and make the JSON malformed. Problems are
    // cleared first, so afterwards the list belongs to this load alone. The name s.json is the one
    // that shows up at the front of problem lines.
    bool load(const std::string& objects) {
        problems.clear();
        return loader.loadText(R"({"objects": [{"name": "Manager", "components": [
                                   {"type": "TestRecorder"}]}, )" +
                                   objects + "]}",
                               "s.json", "s", SceneLoadOptions{}, loaded, problems);
    }
    std::string allProblems() const {
        std::string s;
        for (auto& p : problems)
            s += p + "\n";
        return s;
    }
    // Finds the recorder with the given zero-based index among the TestRecorder components of the
    // object, skipping other types; index 1 on a door is its second recorder. Gives null when the
    // path or the index does not exist, so callers assert before using it.
    TestRecorder* recorder(const char* path, size_t index = 0) {
        GameObject* o = engine.findPath(path);
        if (!o) return nullptr;
        size_t seen = 0;
        // The counter moves only when the cast succeeds, because the right side of the && is
        // skipped for other components.
        for (auto& c : o->components())
            if (auto* r = dynamic_cast<TestRecorder*>(c.get()); r && seen++ == index) return r;
        return nullptr;
    }
};

// Two instances under one name: each door's references reach its own key,
// whatever the instance is named and wherever it stands.
TEST_F(ScenePrefabsTest, ReferencesInsideAPrefabStayInsideTheirInstance) {
    ASSERT_TRUE(load(R"({"name": "Level", "children": [
        {"prefab": "Door/Locked", "position": [4, 0, 2], "rotation": [0, 90, 0]},
        {"prefab": "Door/Locked"},
        {"prefab": "Door/Locked", "name": "Door3", "active": false, "tag": "Player"}]})"))
        << allProblems();
    GameObject* level = engine.findPath("/Level");
    ASSERT_TRUE(level);
    // Goes through the parent's child list because two of the doors are both called Door, and a
    // path could not tell them apart.
    const auto& doors = level->transform().children();
    ASSERT_EQ(doors.size(), 3u);
    for (Transform* t : doors) {
        GameObject& door = t->gameObject();
        SCOPED_TRACE(door.path());
        auto* r = door.getComponent<TestRecorder>();
        ASSERT_TRUE(r);
        GameObject& key = door.transform().children().front()->gameObject();
        EXPECT_EQ(key.name(), "Key");
        EXPECT_EQ(r->target.get(), &key);
        EXPECT_EQ(r->point.get(), &door.transform());
        EXPECT_EQ(r->peer.get(), key.getComponent<TestRecorder>());
        // onDone pings the key and the Manager, onHit pings the key again. That makes 2 pings for
        // each key and, over three doors, 3 for the Manager.
        r->onDone.invoke();
        r->part.onHit.invoke();
        EXPECT_EQ(key.getComponent<TestRecorder>()->pings, 2);
    }
    EXPECT_EQ(recorder("/Manager")->pings, 3) << "a scene path reaches the scene's object";
    EXPECT_EQ(doors[0]->gameObject().name(), "Door") << "the prefab root's name by default";
    // The instance's own x of 4 replaces the prefab's position, while the second door gives no
    // position and keeps the prefab's z of 5.
    EXPECT_NEAR(doors[0]->localPosition().x, 4.0f, 1e-6f);
    EXPECT_NEAR(doors[0]->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(doors[1]->localPosition().z, 5.0f, 1e-6f) << "the prefab root's position kept";
    GameObject& door3 = doors[2]->gameObject();
    EXPECT_EQ(door3.name(), "Door3");
    EXPECT_FALSE(door3.activeSelf());
    EXPECT_EQ(door3.tag(), "Player");
}

TEST_F(ScenePrefabsTest, OverridesMergeIntoTheInstanceAndAddToIt) {
    // Override keys are paths from the instance's root, with "." for the root itself. TestRecorder
    // means the first component of that type and TestRecorder[1] the second. The components and
    // children written beside the overrides are added to what the prefab already has.
    ASSERT_TRUE(load(R"({"prefab": "Door/Locked", "name": "Door3",
        "overrides": {
            ".": {"components": {
                "TestRecorder": {"speed": 4, "part": {"length": 7}, "numbers": [9],
                                 "target": {"ref": "/Manager"}},
                "TestRecorder[1]": {"peer": {"ref": "Key"}, "enabled": false}}},
            "Key": {"position": [2, 0, 0],
                    "components": {"TestRecorder": {"target": {"ref": "."}}}},
            "Frame/Bar": {"active": false, "name": "Bar2"}},
        "components": [{"type": "TestOther"}],
        "children": [{"name": "Sign", "components": [
            {"type": "TestRecorder", "fields": {"target": "Key"}}]}]})"))
        << allProblems();
    TestRecorder* first = recorder("/Door3");
    TestRecorder* second = recorder("/Door3", 1);
    TestRecorder* key = recorder("/Door3/Key");
    ASSERT_TRUE(first && second && key);
    // The override names speed, part, numbers and target but not count, so the 1 from the prefab
    // file must come through.
    EXPECT_EQ(first->count, 1) << "fields the override leaves alone stay the prefab's";
    EXPECT_FLOAT_EQ(first->speed, 4.0f);
    EXPECT_FLOAT_EQ(first->part.length, 7.0f);
    first->part.onHit.invoke();
    EXPECT_EQ(key->pings, 1) << "a record merges field by field: its event stays";
    EXPECT_EQ(first->numbers, std::vector<int>{9}) << "a list is replaced whole";
    EXPECT_EQ(first->target.get(), engine.findPath("/Manager"));
    EXPECT_EQ(second->count, 2);
    EXPECT_EQ(second->peer.get(), key) << "a relative reference in an override: from the instance";
    EXPECT_FALSE(second->enabled());
    // The "." was written in the override for Key but leads to the door: references in overrides
    // start at the instance's root, not at the object being overridden.
    EXPECT_EQ(key->target.get(), engine.findPath("/Door3"));
    EXPECT_NEAR(key->transform().localPosition().x, 2.0f, 1e-6f);
    // The override addressed this object by its prefab name, Frame/Bar, and renamed it, so in the
    // scene it is found as Bar2.
    GameObject* bar = engine.findPath("/Door3/Frame/Bar2");
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_TRUE(engine.findPath("/Door3")->getComponent<TestOther>());
    ASSERT_TRUE(recorder("/Door3/Sign"));
    // The added Sign gives its target as the plain string Key, and this too is looked up from the
    // instance's root, reaching the prefab's own key.
    EXPECT_EQ(recorder("/Door3/Sign")->target.get(), &key->gameObject());
}

TEST_F(ScenePrefabsTest, NestedPrefabsAndPrefabsMadeFromAnInstance) {
    // A pair of doors; the right key points at the left one (an override
    // written in the pair's file resolves in the pair).
    prefab("Pair", R"({"name": "Pair", "children": [
        {"prefab": "Door/Locked", "name": "Left"},
        {"prefab": "Door/Locked", "name": "Right", "overrides": {
            "Key": {"components": {"TestRecorder": {"target": {"ref": "Left/Key"}}}}}}],
      "components": [{"type": "TestRecorder", "fields": {"target": {"ref": "Right/Key"}}}]})");
    // Here the root of a prefab file is itself an instance. Its override raises count from 1 to 5,
    // and the references of the door inside must still reach the key under Heavy.
    prefab("Door/Heavy", R"({"prefab": "Door/Locked", "name": "Heavy",
        "overrides": {".": {"components": {"TestRecorder": {"count": 5}}}}})");
    // The second pair's overrides reach through the nested instances: Left/Key is inside one door,
    // and Right is the root of the other, where count goes from 1 to 8.
    ASSERT_TRUE(load(R"({"prefab": "Pair"},
        {"prefab": "Pair", "overrides": {"Left/Key": {"active": false},
                                         "Right": {"components": {"TestRecorder": {"count": 8}}}}},
        {"prefab": "Door/Heavy"})"))
        << allProblems();
    size_t pairs = 0;
    // Both pairs are roots with the same name, so they are told apart by their order among the
    // loaded roots; the Manager and Heavy are skipped.
    for (GameObject* root : loaded.roots) {
        if (root->name() != "Pair") continue;
        ++pairs;
        SCOPED_TRACE(pairs);
        auto child = [&](const char* name) {
            for (Transform* t : root->transform().children())
                if (t->gameObject().name() == name) return &t->gameObject();
            // The cast gives both return statements the type GameObject*; a bare nullptr would
            // have another type and the lambda's return type could not be deduced.
            return static_cast<GameObject*>(nullptr);
        };
        GameObject* left = child("Left");
        GameObject* right = child("Right");
        ASSERT_TRUE(left && right);
        GameObject* leftKey = &left->transform().children().front()->gameObject();
        GameObject* rightKey = &right->transform().children().front()->gameObject();
        EXPECT_EQ(root->getComponent<TestRecorder>()->target.get(), rightKey);
        EXPECT_EQ(left->getComponent<TestRecorder>()->target.get(), leftKey);
        EXPECT_EQ(right->getComponent<TestRecorder>()->target.get(), rightKey);
        EXPECT_EQ(rightKey->getComponent<TestRecorder>()->target.get(), leftKey);
        // The counter is 1 for the untouched pair and 2 for the overridden one. Checking both
        // shows that an override changes its own instance and not the prefab shared with the first
        // pair.
        EXPECT_EQ(leftKey->activeSelf(), pairs == 1);
        EXPECT_EQ(right->getComponent<TestRecorder>()->count, pairs == 1 ? 1 : 8);
    }
    EXPECT_EQ(pairs, 2u);
    TestRecorder* heavy = recorder("/Heavy");
    ASSERT_TRUE(heavy);
    EXPECT_EQ(heavy->count, 5);
    EXPECT_EQ(heavy->target.get(), engine.findPath("/Heavy/Key"));
}

// Each bad instance is one located line naming the scene file, the
// instance's path and its prefab file; nothing of the scene is built.
TEST_F(ScenePrefabsTest, BadInstancesAreRefusedWithOneLocatedLineEach) {
    prefab("Loop/A", R"({"name": "A", "children": [{"prefab": "Loop/B"}]})");
    prefab("Loop/B", R"({"name": "B", "children": [{"prefab": "Loop/A"}]})");
    prefab("Self", R"({"name": "S", "children": [{"prefab": "Self"}]})");
    prefab("Broken", R"({"name": )");
    prefab("List", R"([{"name": "L"}])");
    prefab("BadField", R"({"name": "X", "children": [{"name": "Y", "components": [
        {"type": "TestRecorder", "fields": {"nope": 1}}]}]})");
    prefab("Outer", R"({"name": "O", "children": [{"prefab": "BadField", "name": "In"}]})");
    prefab("Dangling", R"({"name": "D", "components": [
        {"type": "TestRecorder", "fields": {"target": {"ref": "Nope"}}}]})");
    // The middle of the message for a fault in a Door/Locked instance; cases put the scene file
    // and instance path before it and the detail after it.
    const std::string door = " (prefab Door/Locked, " + fileOf("Door/Locked") + "): ";
    struct Case {
        std::string objects;
        std::string expected;
    };
    // Each expected text only has to occur somewhere in the single problem line, so some cases
    // leave out the location. Instance paths use the instance's name, or the prefab root's name if
    // it has none. For Loop/A the path grows from /A to /A/B, and the next instance, /A/B/A, is
    // refused because Loop/A is already being expanded; the message then lists the whole chain.
    const Case cases[] = {
        {R"({"prefab": "Door/Nope", "name": "D"})",
         "s.json: /D (prefab Door/Nope, " + fileOf("Door/Nope") + "): no such prefab file"},
        {R"({"prefab": "../secret", "name": "D"})",
         "s.json: /D: prefab: \"../secret\" is not a prefab name"},
        {R"({"prefab": "/etc/passwd"})", "prefab: \"/etc/passwd\" is not a prefab name"},
        {R"({"prefab": "Door/Locked.json"})", "prefab: \"Door/Locked.json\" is not a prefab name"},
        {R"({"prefab": 3, "name": "D"})", "s.json: /D: prefab: expected a prefab name"},
        {R"({"prefab": "Loop/A"})", "s.json: /A/B/A (prefab Loop/A, " + fileOf("Loop/A") +
                                        "): prefab \"Loop/A\" instances itself: Loop/A -> "
                                        "Loop/B -> Loop/A"},
        {R"({"prefab": "Self"})", "prefab \"Self\" instances itself: Self -> Self"},
        {R"({"prefab": "Broken"})",
         "s.json: /Broken (prefab Broken, " + fileOf("Broken") + "): malformed JSON"},
        {R"({"prefab": "List", "name": "L"})", "a prefab file holds one object"},
        {R"({"prefab": "BadField", "name": "X1"})",
         "s.json: /X1 (prefab BadField, " + fileOf("BadField") +
             "): /X1/Y: TestRecorder.nope: unknown field of TestRecorder"},
        {R"({"name": "Lvl", "children": [{"prefab": "Outer"}]})",
         "s.json: /Lvl/O/In (prefab BadField, " + fileOf("BadField") +
             "): /In/Y: TestRecorder.nope: unknown field of TestRecorder"},
        {R"({"prefab": "Dangling"})", "s.json: /D (prefab Dangling, " + fileOf("Dangling") +
                                          "): /D: TestRecorder.target: no object at \"Nope\""},
        {R"({"prefab": "Door/Locked", "overrides": {"Frame/Nope": {"active": false}}})",
         "s.json: /Door" + door + "overrides.\"Frame/Nope\": no object at \"Frame/Nope\""},
        {R"({"prefab": "Door/Locked", "overrides": {"Key": {"components": {"TestOther": {}}}}})",
         "s.json: /Door" + door +
             "overrides.\"Key\".components.TestOther: the object has no "
             "TestOther component"},
        {R"({"prefab": "Door/Locked", "overrides": {".": {"components": {"TestRecorder[2]": {}}}}})",
         "the object has no 3 TestRecorder components"},
        {R"({"prefab": "Door/Locked", "overrides": {"Key": {"colour": 1}}})",
         "s.json: /Door" + door + "overrides.\"Key\": unknown key \"colour\""},
        {R"({"prefab": "Door/Locked", "overrides": {"Key": {"components": {"TestRecorder": {"nope": 1}}}}})",
         "s.json: /Door" + door + "/Door/Key: TestRecorder.nope: unknown field of TestRecorder"},
        {R"({"prefab": "Door/Locked", "name": "D2", "overrides": {"Key": {"components": {"TestRecorder": {"target": "Frame/Gone"}}}}})",
         "s.json: /D2 (prefab Door/Locked, " + fileOf("Door/Locked") +
             "): /D2/Key: TestRecorder.target: no object at \"Frame/Gone\""},
        {R"({"prefab": "Door/Locked", "overides": {}})",
         "s.json: /Door" + door + "unknown key \"overides\" on a prefab instance"},
        {R"({"prefab": "Door/Locked", "position": [1, 2]})",
         "s.json: /Door" + door + "/Door: position: expected [x, y, z]"},
        {R"({"name": "Plain", "components": [{"type": "TestRecorder", "fields": {"target": "Manager"}}]})",
         "s.json: /Plain: TestRecorder.target: no object at \"Manager\" (a scene path starts "
         "with \"/\""},
        {R"({"prefab": "Door/Locked"}, {"name": "F", "\u001finstance": [0]})",
         "s.json: /F: unknown key \"\\u001finstance\""},
    };
    // Stands for a scene that is already there. After each refused load it must still be the one
    // root, which shows that nothing was added and nothing was removed.
    GameObject& old = object("Old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        EXPECT_FALSE(load(c.objects));
        // Exactly one line: a fault must not cause follow-up problems. This also guards the call
        // to front() below.
        ASSERT_EQ(problems.size(), 1u) << allProblems();
        EXPECT_NE(problems.front().find(c.expected), std::string::npos) << allProblems();
        EXPECT_EQ(engine.objectCount(), 1u);
        EXPECT_EQ(engine.roots().front(), &old);
        EXPECT_TRUE(creationLog().empty());
    }
}

TEST_F(ScenePrefabsTest, EveryProblemOfEveryInstanceIsListedAtOnce) {
    // Three unrelated faults: a missing prefab file, an override for an object that does not exist
    // and an unknown tag. Each must be listed, so expansion has to go on after the first one
    // fails.
    EXPECT_FALSE(load(R"({"prefab": "Door/Nope"},
        {"prefab": "Door/Locked", "name": "A", "overrides": {"Nope": {}}},
        {"prefab": "Door/Locked", "name": "B", "tag": "Boss"})"));
    EXPECT_EQ(problems.size(), 3u) << allProblems();
    // Even the Manager, which has no fault of its own, must not be built.
    EXPECT_EQ(engine.objectCount(), 0u);
}

// Endless or exploding nesting is cut off with a problem, not run until the
// memory is gone.
TEST_F(ScenePrefabsTest, NestingIsBounded) {
    // Files N0 to N19 each instance the next one. N20 is never written, but the limit of 16 levels
    // is met first, so the one problem is about depth and not about a missing file.
    for (int i = 0; i < 20; ++i)
        prefab("Chain/N" + std::to_string(i), R"({"name": "N", "children": [{"prefab": "Chain/N)" +
                                                  std::to_string(i + 1) + R"("}]})");
    EXPECT_FALSE(load(R"({"prefab": "Chain/N0"})"));
    ASSERT_EQ(problems.size(), 1u) << allProblems();
    EXPECT_NE(problems[0].find("prefabs nested deeper than 16 levels"), std::string::npos);

    // Text for ten sibling instances named C0 to C9, with {next} standing where the number of the
    // next level goes.
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += std::string(i ? ", " : "") + "{\"prefab\": \"Wide/W{next}\", \"name\": \"C" +
               std::to_string(i) + "\"}";
    // W0 to W5 hold ten instances of the next level each and W6 holds none. Expanded in full that
    // is 1 + 10 + 100 and so on up to 1000000, or 1111111 objects. Only seven levels are used,
    // well inside the depth limit, so it has to be the limit on size that stops this.
    for (int level = 0; level < 7; ++level) {
        std::string children = ten;
        // Replaces one marker per turn, six characters being the length of {next}, and ends when
        // find reports no more.
        for (size_t at; (at = children.find("{next}")) != std::string::npos;)
            children.replace(at, 6, std::to_string(level + 1));
        prefab("Wide/W" + std::to_string(level),
               R"({"name": "W", "children": [)" + (level < 6 ? children : "") + "]}");
    }
    EXPECT_FALSE(load(R"({"prefab": "Wide/W0"})"));
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("s.json: the scene expands to more than"), std::string::npos)
        << problems[0];
    EXPECT_EQ(engine.objectCount(), 0u);
}

// `tether check` checks each prefab file without a scene: what only a
// scene can tell (scene paths, assets) is left out, the rest is reported
// against the prefab file.
TEST_F(ScenePrefabsTest, APrefabCheckedOnItsOwn) {
    // The asset and the two paths starting with a slash cannot be looked up without a scene and
    // must be passed over, while the target "." lies inside the prefab. The file must therefore
    // pass.
    prefab("Loot", R"({"name": "Loot", "components": [{"type": "TestRecorder", "fields": {
        "item": {"asset": "Item/SceneOnly"}, "target": {"ref": "/Somewhere/Else"},
        "onDone": [{"target": "/GameManager", "method": "Win"}, {"target": ".", "method": "SetActive", "arg": false}]}}]})");
    prefab("BadField", R"({"name": "X", "children": [{"name": "Y", "components": [
        {"type": "TestRecorder", "fields": {"nope": 1}}]}]})");
    prefab("Outer", R"({"name": "O", "children": [{"prefab": "BadField", "name": "In"}]})");
    GameObject& old = object("Old");
    for (const char* clean : {"Door/Locked", "Loot"}) {
        problems.clear();
        EXPECT_TRUE(loader.checkPrefab(clean, problems)) << clean << "\n" << allProblems();
    }
    // The same fault is seen from two sides. Checked directly, the object is /X/Y under the
    // prefab's own root name; reached through Outer, the instance's name In replaces X, and both
    // files are named.
    const std::pair<std::string, std::string> cases[] = {
        {"BadField",
         fileOf("BadField") + ": /X/Y: TestRecorder.nope: unknown field of TestRecorder"},
        {"Outer", fileOf("Outer") + ": /O/In (prefab BadField, " + fileOf("BadField") +
                      "): /In/Y: TestRecorder.nope: unknown field of TestRecorder"},
        {"../up", fileOf("../up") + ": \"../up\" is not a usable prefab name"},
    };
    for (auto& [name, expected] : cases) {
        problems.clear();
        EXPECT_FALSE(loader.checkPrefab(name, problems));
        ASSERT_EQ(problems.size(), 1u) << allProblems();
        // An rfind limited to position 0 tests whether the line begins with the expected text, so
        // the prefab file has to come first.
        EXPECT_EQ(problems[0].rfind(expected, 0), 0u) << problems[0];
    }
    // Checking must not build anything: Old is still the only object, and no test component has
    // been created.
    EXPECT_EQ(engine.objectCount(), 1u);
    EXPECT_EQ(engine.roots().front(), &old);
    EXPECT_TRUE(creationLog().empty());
}

// Prefab files and instances written to break the expander: each load ends
// in a scene or in one-line problems of this scene, never in a crash, a hang
// or half a scene.
TEST_F(ScenePrefabsTest, MutatedPrefabsAndInstancesLoadOrReportTheirProblems) {
    // The three documents are parsed once and kept constant. Every round starts again from these
    // good versions, so damage does not pile up.
    const nlohmann::json door = nlohmann::json::parse(kDoor);
    const nlohmann::json pair = nlohmann::json::parse(R"({"name": "Pair", "children": [
        {"prefab": "Door/Locked", "name": "Left"},
        {"prefab": "Door/Locked", "name": "Right", "overrides": {
            "Key": {"components": {"TestRecorder": {"target": {"ref": "Left/Key"}}}}}}]})");
    const nlohmann::json scene = nlohmann::json::parse(R"([
        {"prefab": "Pair", "name": "P", "position": [1, 0, 0], "overrides": {
            "Left/Key": {"active": false},
            "Right": {"components": {"TestRecorder": {"count": 3, "part": {"length": 2}},
                                     "TestRecorder[1]": {"peer": {"ref": "/Manager"}}}}},
         "children": [{"name": "Extra", "components": [
            {"type": "TestRecorder", "fields": {"target": "Left"}}]}]},
        {"prefab": "Door/Locked"}])");
    JsonMutator mutator(20261230);
    for (int i = 0; i < 200; ++i) {
        // Picks the one document to damage: 0 for the door, 1 for the pair, 2 for the scene. The
        // other two stay good, so the damaged one is still reached through working files.
        const int what = mutator.below(3);
        // Both files are written again each round, even when undamaged; otherwise the damage of an
        // earlier round would remain on disk.
        prefab("Door/Locked", (what == 0 ? mutator.mutate(door) : door).dump());
        prefab("Pair", (what == 1 ? mutator.mutate(pair) : pair).dump());
        const nlohmann::json objects = what == 2 ? mutator.mutate(scene) : scene;
        std::string list = objects.dump();
        // load expects bare objects, so the outer brackets are cut off: [{...},{...}] becomes
        // {...},{...}. If the mutation left something other than an array, its text goes in as it
        // is.
        if (list.size() >= 2 && list.front() == '[') list = list.substr(1, list.size() - 2);
        SCOPED_TRACE("case " + std::to_string(i) + ": " + std::to_string(what) + " " + list);
        problems.clear();
        // An array mutated to [] leaves an empty string here, which would put a trailing comma
        // into the scene text, so a plain object takes its place.
        if (load(list.empty() ? "{\"name\": \"X\"}" : list)) {
            EXPECT_TRUE(problems.empty());
            // Clears the engine for the next round, because the check after a refused load expects
            // a count of zero.
            engine.unloadScene();
        } else {
            ASSERT_FALSE(problems.empty());
            for (auto& p : problems) {
                EXPECT_EQ(p.rfind("s.json: ", 0), 0u) << p;
                // The length of 3 is passed because the text holds a zero character, which would
                // otherwise end it after the newline. The \x1f is the character that starts the
                // odd key in the bad instance cases; it must not appear raw in a message.
                EXPECT_EQ(p.find_first_of(std::string("\n\0\x1f", 3)), std::string::npos) << p;
            }
            EXPECT_EQ(engine.objectCount(), 0u) << "a refused scene leaves nothing behind";
        }
        // Stops at the first failing round, so the output shows one input and not a long run of
        // similar failures.
        if (HasFailure()) break;
    }
}

} // namespace
} // namespace tether::testing
