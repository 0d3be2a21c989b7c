/*
 * Runs scene JSON through the loader and compares what it leaves behind: the objects in the
 * engine, the problem texts, and a log of creation hooks written by the test components. The load
 * helper hands text to the loader, which either fills the engine and the list of loaded roots or
 * returns false with problems. The creation log is shared between tests, so it is emptied before a
 * test begins and again where a test wants only later entries. The last part loads the same
 * documents twice, as text and as a parsed document, and demands equal outcomes.
 */
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/reflect/ValueCodec.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/SceneTestTypes.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace tether::testing {
namespace {

// Member order matters here: the store takes its folder from dir and the loader takes the store,
// so they are declared in that order and destroyed in reverse, with the temporary folder going
// last of the three.
class SceneLoaderTest : public EngineFixture {
  protected:
    // The types must be registered before a document can name them. The log outlives a single
    // test, so entries from an earlier one would otherwise break the exact comparisons below.
    SceneLoaderTest() {
        registerSceneTestTypes();
        creationLog().clear();
    }
    TempDir dir;
    // An asset's name is its path below this folder without the extension: assets/Item/Key1.json
    // in the temporary folder is found as Item/Key1.
    AssetStore store{(dir.path() / "assets").string()};
    SceneLoader loader{engine, store};
    std::vector<std::string> problems;
    // Passed to the loader by reference and reused by later loads in the same test, so its roots
    // are only worth reading after a load that succeeded.
    LoadedScene loaded;

    // Default options replace the current scene and run creation. The problems are emptied first,
    // so after a second load in one test the list speaks of that load alone.
    bool load(const std::string& text, const std::string& key = "t") {
        problems.clear();
        return loader.loadText(text, "t.json", key, SceneLoadOptions{}, loaded, problems);
    }
    // Keeps the problems in the order they were reported. Besides explaining failures, this text
    // is part of what outcome() compares, so a change of order counts as a difference there.
    std::string allProblems() const {
        std::string s;
        for (auto& p : problems)
            s += p + "\n";
        return s;
    }
    // Null both when the path names no object and when the object has no TestRecorder, so a test
    // that dereferences the result relies on the load having built exactly that.
    TestRecorder* recorder(const char* path) {
        GameObject* o = engine.findPath(path);
        return o ? o->getComponent<TestRecorder>() : nullptr;
    }
};

// Each bad document is refused as a whole with one located problem, and the
// scene that was there before stays untouched.
TEST_F(SceneLoaderTest, BadDocumentsAreRefusedWithTheirPlace) {
    // The expected text is a part of the message and may stop early: "expected an integer" also
    // matches a message that goes on with ", got a string".
    struct Case {
        const char* doc;
        const char* expected;
    };
    const std::string ok = R"({"name": "B", "components": [{"type": "TestRecorder"}]})";
    // A problem names the file, the object path, then the component and field. An object without a
    // name is placed by its index, as /[0]. A component is components[0] until its type is
    // accepted and goes by its type name afterwards. List items count from zero, so the "x" in [1,
    // "x"] is reported at numbers[1].
    const Case cases[] = {
        {R"({"objects": [)", "t.json: malformed JSON"},
        {R"([1, 2])", "t.json: a scene is a JSON object"},
        {R"({"scene": "X"})", "t.json: a scene needs \"objects\""},
        {R"({"objects": [], "objets": []})", "t.json: unknown key \"objets\""},
        {R"({"objects": {}})", "t.json: objects: expected a list of objects"},
        {R"({"objects": [{"tag": "Player"}]})",
         "t.json: /[0]: an object needs a non-empty \"name\""},
        {R"({"objects": [{"name": "A/B"}]})", "t.json: /A/B: an object name cannot contain '/'"},
        {R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
         "t.json: /A: unknown key \"positon\""},
        {R"({"objects": [{"name": "A", "position": [0, 0]}]})",
         "t.json: /A: position: expected [x, y, z]"},
        {R"({"objects": [{"name": "A", "rotation": "up"}]})",
         "t.json: /A: rotation: expected [x, y, z]"},
        {R"({"objects": [{"name": "A", "active": 1}]})", "t.json: /A: active: expected a boolean"},
        {R"({"objects": [{"name": "A", "tag": "Boss"}]})", "t.json: /A: tag: unknown tag \"Boss\""},
        {R"({"objects": [{"name": "A", "layer": "Nowhere"}]})",
         "t.json: /A: layer: unknown layer \"Nowhere\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "t.json: /A: components[0]: unknown type \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})",
         "t.json: /A: components[0]: a component needs a \"type\" name"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestBase"}]}]})",
         "t.json: /A: components[0]: type \"TestBase\" is abstract"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestItem"}]}]})",
         "t.json: /A: components[0]: type \"TestItem\" is not a component"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "field": {}}]}]})",
         "t.json: /A: TestRecorder: unknown key \"field\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {"nope": 1}}]}]})",
         "t.json: /A: TestRecorder.nope: unknown field of TestRecorder"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {"count": "3"}}]}]})",
         "t.json: /A: TestRecorder.count: expected an integer, got a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {"enabled": "no"}}]}]})",
         "t.json: /A: TestRecorder.enabled: expected a boolean"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {"mode": "Sleepy"}}]}]})",
         "t.json: /A: TestRecorder.mode: expected one of Calm, Angry"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {"part": {"length": true}}}]}]})",
         "t.json: /A: TestRecorder.part.length: expected a number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {"numbers": [1, "x"]}}]}]})",
         "t.json: /A: TestRecorder.numbers[1]: expected an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {"target": {"ref": "/Missing"}}}]}]})",
         "t.json: /A: TestRecorder.target: no object at \"/Missing\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {"peer": {"ref": "/B"}}}]}, {"name": "B"}]})",
         "t.json: /A: TestRecorder.peer: object \"/B\" has no TestRecorder"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {"item": {"asset": "Item/None"}}}]}]})",
         "t.json: /A: TestRecorder.item: no asset \"Item/None\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {"onDone": [{"target": "/A", "type": "TestRecorder", "method": "Pong"}]}}]}]})",
         "t.json: /A: TestRecorder.onDone[0]: unknown method \"Pong\" on TestRecorder"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {"onDone": [{"target": "/A", "type": "TestRecorder", "method": "SetCount", "arg": "x"}]}}]}]})",
         "t.json: /A: TestRecorder.onDone[0]: argument of SetCount must be int"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {"onDone": [{"target": "/A", "type": "TestOther", "method": "Ping"}]}}]}]})",
         "t.json: /A: TestRecorder.onDone[0]: object \"/A\" has no TestOther"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {"onDone": [{"target": "/Gone", "method": "SetActive", "arg": false}]}}]}]})",
         "t.json: /A: TestRecorder.onDone[0]: no object at \"/Gone\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "TestRecorder", "fields": {"speed": null}}]}]}]})",
         "t.json: /A/B: TestRecorder.speed: expected a number"},
        {R"({"assets": {"Item/K": {"type": "Nope"}}, "objects": []})",
         "t.json: asset Item/K: unknown type \"Nope\""},
        {R"({"assets": {"Item/K": {"type": "TestRecorder"}}, "objects": []})",
         "t.json: asset Item/K: type \"TestRecorder\" is not a data asset"},
        {R"({"assets": {"Item/K": {"type": "TestItem", "fields": {"count": 1.5}}}, "objects": []})",
         "t.json: asset Item/K: TestItem.count: expected an integer"},
        {R"({"assets": {"Item/K": {"type": "TestItem", "fields": {"next": {"asset": "Item/L"}}}}, "objects": []})",
         "t.json: asset Item/K: TestItem.next: no asset \"Item/L\""},
        {R"({"objects": [], "navmesh": {"agentRadius": "wide"}})",
         "t.json: navmesh.agentRadius: expected a number"},
    };
    // The same object stands through the whole table, so a case that harmed it would also fail the
    // cases after it.
    GameObject& old = object("Old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        EXPECT_FALSE(load(c.doc));
        ASSERT_FALSE(problems.empty());
        // Only the first problem is compared, so a document in this table should hold a single
        // fault, or have the expected one reported first.
        EXPECT_NE(problems.front().find(c.expected), std::string::npos) << allProblems();
        // The total count would show objects left anywhere in the hierarchy, while the root list
        // would show only those at the top.
        EXPECT_EQ(engine.objectCount(), 1u);
        EXPECT_EQ(engine.roots().size(), 1u);
        // Comparing addresses tells the untouched object from a new one that merely took its
        // place.
        EXPECT_EQ(engine.roots().front(), &old);
        // Many of these documents hold a TestRecorder that is valid apart from one field. Its
        // hooks must not run before the whole document has been accepted, because what a hook does
        // cannot be taken back by refusing the scene.
        EXPECT_TRUE(creationLog().empty());
    }
    (void)ok;
}

TEST_F(SceneLoaderTest, EveryProblemIsListedAtOnce) {
    EXPECT_FALSE(load(R"({"objects": [
        {"name": "A", "tag": "Boss", "components": [{"type": "Nope"},
            {"type": "TestRecorder", "fields": {"count": "x", "target": {"ref": "/Z"}}}]},
        {"name": "B", "layer": "Nowhere"}]})"));
    // The five are the tag Boss, the type Nope, the count "x", the reference to /Z and the layer
    // Nowhere. They span two objects and both plain values and references, so neither a bad
    // component nor a bad object may end the search.
    EXPECT_EQ(problems.size(), 5u) << allProblems();
}

TEST_F(SceneLoaderTest, ReferencesAndEventsResolveAcrossTheWholeScene) {
    // A comes first but refers to B and C, which are defined after it, so its references can only
    // be resolved once the later objects exist.
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "TestRecorder", "fields": {
            "count": 4, "mode": "Angry", "offset": [1, 0, 0],
            "target": {"ref": "/B/C"}, "point": {"ref": "/B"},
            "peer": {"ref": "/B/C", "type": "TestRecorder"},
            "onDone": [{"target": "/B/C", "type": "TestRecorder", "method": "Ping"},
                       {"target": "/B/C", "type": "TestRecorder", "method": "SetCount", "arg": 7},
                       {"target": "/B", "method": "SetActive", "arg": false}]}}]},
        {"name": "B", "layer": "UI", "tag": "Player", "children": [
            {"name": "C", "components": [{"type": "TestRecorder", "enabled": false}]}]}]})"))
        << allProblems();
    TestRecorder* a = recorder("/A");
    TestRecorder* c = recorder("/B/C");
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a->count, 4);
    EXPECT_EQ(a->mode, TestMode::Angry);
    // The same kind of path gives different things depending on the field: target holds the
    // object, point its transform, and peer the component on it. The "type" key in a component
    // reference is optional, as the peer case in the table of bad documents shows by leaving it
    // out.
    EXPECT_EQ(a->target.get(), &c->gameObject());
    EXPECT_EQ(a->point.get(), &engine.findPath("/B")->transform());
    EXPECT_EQ(a->peer.get(), c);
    EXPECT_TRUE(a->sawTarget) << "fields are read before creation runs";
    // The "enabled" key stands beside "type", not inside "fields", and switches off the component
    // while its object stays active.
    EXPECT_FALSE(c->enabled());
    EXPECT_EQ(engine.findPath("/B")->layer(), Layers::nameToLayer("UI"));
    EXPECT_EQ(engine.findPath("/B")->tag(), "Player");
    EXPECT_NEAR(a->transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(a->transform().localScale().x, 2.0f, 1e-6f);

    // The calls reach C although its component is disabled, and "arg" arrives as the method's
    // parameter, turning count into 7. An entry without a "type" is looked up on the object
    // itself, which is how SetActive(false) lands on B.
    a->onDone.invoke();
    EXPECT_EQ(c->pings, 1);
    EXPECT_EQ(c->count, 7);
    EXPECT_FALSE(engine.findPath("/B")->activeSelf());
}

TEST_F(SceneLoaderTest, SceneComponentsHaveEveryEventPresentCodeAddedOnesNone) {
    ASSERT_TRUE(load(R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder",
        "fields": {"parts": [{"length": 2}]}}]}]})"))
        << allProblems();
    TestRecorder* a = recorder("/A");
    ASSERT_TRUE(a);
    // The document wires no event at all, so these test true merely because the component came
    // from a scene. Code that checks an event before using it can therefore take it as present,
    // with no listeners needed.
    EXPECT_TRUE(a->onDone);
    EXPECT_TRUE(a->onUnlisted);
    EXPECT_TRUE(a->part.onHit) << "events inside records too";
    ASSERT_EQ(a->parts.size(), 1u);
    // This record did not exist until the list was read, so its event must be supplied for items
    // made during loading as well as for members the component already had.
    EXPECT_TRUE(a->parts[0].onHit);

    // A component added from code gets no such treatment, so its events test false until something
    // sets them.
    auto& added = object("Code").addComponent<TestRecorder>();
    EXPECT_FALSE(added.onDone);
    EXPECT_FALSE(added.part.onHit);
}

TEST_F(SceneLoaderTest, CreationRunsInHierarchyOrderAfterEverythingIsBuilt) {
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "A", "components": [{"type": "TestRecorder"}], "children": [
            {"name": "B", "components": [{"type": "TestRecorder"}], "children": [
                {"name": "C", "components": [{"type": "TestRecorder"}]}]},
            {"name": "Off", "active": false, "components": [{"type": "TestRecorder"}]}]},
        {"name": "D", "components": [{"type": "TestRecorder"}, {"type": "TestRecorder"}]}]})"))
        << allProblems();
    // Parents come before children and siblings follow file order, with each component enabled
    // before the next one awakes. Five recorders sit on active objects, D holding two of them,
    // which makes ten entries. The recorder on Off is absent because its object is inactive.
    const std::vector<std::string> expected = {
        "awake /A",      "enable /A", "awake /A/B", "enable /A/B", "awake /A/B/C",
        "enable /A/B/C", "awake /D",  "enable /D",  "awake /D",    "enable /D"};
    EXPECT_EQ(creationLog(), expected);
    // Only the top-level objects A and D count as roots; B, C and Off hang below A.
    ASSERT_EQ(loaded.roots.size(), 2u);

    // Emptied so that the next comparison shows just what activation adds. The hooks that were
    // held back for Off run inside setActive, with no frame stepped in between.
    creationLog().clear();
    engine.findPath("/A/Off")->setActive(true);
    EXPECT_EQ(creationLog(), (std::vector<std::string>{"awake /A/Off", "enable /A/Off"}));
}

TEST_F(SceneLoaderTest, ANewSceneReplacesTheOldButNotWhatIsKept) {
    GameObject& keeper = object("Keeper");
    object("Child", &keeper);
    // Marking the root is enough: Child is never marked itself, yet it stays with its parent
    // through the load.
    engine.keepAcrossLoads(keeper);
    object("OldScene");
    ASSERT_TRUE(load(R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder",
        "fields": {"target": {"ref": "/Keeper/Child"}}}]}]})"))
        << allProblems();
    EXPECT_EQ(engine.findPath("/OldScene"), nullptr);
    // A new scene may refer to an object that its own document does not define, as long as that
    // object was kept.
    EXPECT_EQ(recorder("/A")->target.get(), engine.findPath("/Keeper/Child"));
    // The two are Keeper and A. OldScene was never marked, so it goes with the load.
    EXPECT_EQ(engine.roots().size(), 2u);
}

/// Makes an object when destroyed, as a dying enemy might leave a pick-up.
class LeavesSomethingBehind : public Component {
  public:
    // Runs while a load is removing the old scene, so the object and its component are made in the
    // middle of that load, at a moment when creation may be held back for the new scene.
    void onDestroy() override {
        Engine::current().createObject("LeftBehind").addComponent<TestRecorder>();
    }
};

TEST_F(SceneLoaderTest, WhatTheOldSceneLeavesWhileGoingIsCreatedNormally) {
    object("OldScene").addComponent<LeavesSomethingBehind>();
    ASSERT_TRUE(load(R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder"}]}]})"))
        << allProblems();
    // LeftBehind awakes before A and exactly once. It must neither be lost, with its hooks never
    // run, nor be mixed into the creation of the new scene.
    EXPECT_EQ(creationLog(), (std::vector<std::string>{"awake /LeftBehind", "enable /LeftBehind",
                                                       "awake /A", "enable /A"}));
    // LeftBehind lives in the engine but did not come from the document, so only A is listed as
    // loaded.
    EXPECT_EQ(loaded.roots.size(), 1u);
    object("Later").addComponent<TestRecorder>();
    // Four entries from above plus awake and enable for Later make six; a hold left in place would
    // keep the log at four.
    EXPECT_EQ(creationLog().size(), 6u) << "creation is not held back afterwards";
}

TEST_F(SceneLoaderTest, AssetsAreSharedByReferenceAndSurviveReloads) {
    dir.write("assets/Item/Key1.json",
              R"({"type": "TestItem", "fields": {"count": 1, "label": "Key"}})");
    // The scene mixes both sources: Local/Coin is defined in the document and points to Item/Key1,
    // which comes from the file written above.
    const std::string scene = R"({
        "assets": {"Local/Coin": {"type": "TestItem", "fields": {"count": 5, "next": {"asset": "Item/Key1"}}}},
        "objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {"item": {"asset": "Local/Coin"}}}]},
                    {"name": "B", "components": [{"type": "TestRecorder", "fields": {"item": {"asset": "Item/Key1"}}}]}]})";
    ASSERT_TRUE(load(scene)) << allProblems();
    TestItem* coin = recorder("/A")->item;
    TestItem* key = recorder("/B")->item;
    ASSERT_TRUE(coin && key);
    // Coin's link and B's field give one and the same object, so an asset is shared between its
    // users and not copied for each.
    EXPECT_EQ(coin->next, key);
    EXPECT_EQ(key->label, "Key");
    EXPECT_EQ(coin->assetName(), "Local/Coin");
    // Both values now differ from their sources, which say 5 and 1. Reading either source again
    // during the second load would put the old number back.
    coin->count = 42;
    key->count = 9;

    ASSERT_TRUE(load(scene)) << allProblems();
    // The recorder is a new one after the reload, but it must point to the asset object of the
    // first load. The pointers taken above stay usable because replacing a scene does not destroy
    // its assets.
    EXPECT_EQ(recorder("/A")->item, coin);
    EXPECT_EQ(recorder("/B")->item, key);
    EXPECT_EQ(coin->count, 42) << "run-time changes last for the run";
    EXPECT_EQ(key->count, 9);
    // The live resolver (scenarios, run-time reads) finds the same assets.
    LiveResolver live;
    EXPECT_EQ(live.findAsset("Local/Coin"), coin);
    EXPECT_EQ(live.findAsset("Item/Key1"), key);
    // Asset names are matched as they stand: a name that climbs out with ".." finds nothing, even
    // though its last part names a loaded asset.
    EXPECT_EQ(live.findAsset("../Item/Key1"), nullptr);
}

TEST_F(SceneLoaderTest, ABrokenSharedAssetFileIsReportedWithItsFile) {
    dir.write("assets/Item/Bad.json", R"({"type": "TestItem", "fields": {"count": "many"}})");
    dir.write("assets/Item/Torn.json", R"({"type": )");
    // Each asset gets its own component, so a fault in the first file must not keep the second
    // from being read and reported.
    EXPECT_FALSE(load(R"({"objects": [{"name": "A", "components": [
        {"type": "TestRecorder", "fields": {"item": {"asset": "Item/Bad"}}},
        {"type": "TestRecorder", "fields": {"item": {"asset": "Item/Torn"}}}]}]})"));
    // The whole text is searched because the order between asset files and the scene is not fixed
    // here. A bad asset is told twice: once in its own file with the faulty field, and once in the
    // scene at the field that wanted it.
    const std::string all = allProblems();
    EXPECT_NE(all.find("Item/Bad.json: asset Item/Bad: TestItem.count: expected an integer"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("Item/Torn.json: malformed JSON"), std::string::npos) << all;
    EXPECT_NE(all.find("t.json: /A: TestRecorder.item: no asset \"Item/Bad\""), std::string::npos)
        << all;
}

TEST_F(SceneLoaderTest, CheckingBuildsNothingAndRunsNoComponent) {
    SceneLoadOptions check;
    // With both switched off, the load only answers whether the document is valid: it runs no
    // hooks and leaves the current scene standing.
    check.activate = false;
    check.replaceCurrent = false;
    object("Old");
    EXPECT_TRUE(
        loader.loadText(R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder"}]}]})",
                        "t.json", "t", check, loaded, problems));
    EXPECT_TRUE(creationLog().empty());
    // The one object is Old. A was checked and has not stayed in the engine, although the load
    // reported success.
    EXPECT_EQ(engine.objectCount(), 1u);
    // Creation is no longer held back afterwards.
    object("Later").addComponent<TestRecorder>();
    // One awake and one enable for Later. If the check had left creation held back, the log would
    // still be empty.
    EXPECT_EQ(creationLog().size(), 2u);
}

TEST_F(SceneLoaderTest, MissingFileIsAProblemNotACrash) {
    // The empty braces stand for the default options, so a missing file is handled the same way
    // for a normal load as for any other refusal: false and a problem.
    EXPECT_FALSE(loader.loadFile((dir.path() / "none.json").string(), {}, loaded, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("none.json: no such scene file"), std::string::npos);
}

// Scene text is built object by object as it is parsed, with the fields that
// name no other object read on the spot; a parsed document is read whole.
// Both give the same scene and the same problems in the same order.
class SceneTextAndDocumentTest : public SceneLoaderTest {
  protected:
    // Every recorder's fields as the loader left them, or the problems.
    std::string outcome(bool fromText, const std::string& text) {
        // Works on a copy of the root list because destroying a root changes the engine's own list
        // during the loop. Starting empty keeps the first way of loading from influencing the
        // second.
        for (GameObject* r : std::vector<GameObject*>(engine.roots()))
            engine.destroyImmediate(*r);
        problems.clear();
        bool ok = false;
        if (fromText) {
            ok = loader.loadText(text, "t.json", "t", SceneLoadOptions{}, loaded, problems);
        } else {
            // The false argument makes the parser return a discarded value for bad text instead of
            // throwing. The loader is then not called at all, and the caller checks the text side
            // alone.
            const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
            if (doc.is_discarded()) return "not JSON";
            ok = loader.loadJson(doc, "t.json", "t", SceneLoadOptions{}, loaded, problems);
        }
        // The verdict comes first, then the problems in order, then the field values, so one
        // string comparison covers all three.
        std::string s = (ok ? "loaded\n" : "refused\n") + allProblems();
        const TypeInfo& type = *TypeRegistry::global().find("TestRecorder");
        // Looks at each root and its first child, which is as deep as the documents below put a
        // recorder. A childless root is visited twice, which repeats its lines in both outcomes
        // alike.
        for (GameObject* r : loaded.roots)
            for (GameObject* o :
                 {r, r->transform().childCount() ? &r->transform().child(0)->gameObject() : r})
                if (auto* c = o->getComponent<TestRecorder>())
                    for (const FieldInfo* f : type.allFields())
                        if (!f->isProperty())
                            s += o->path() + " " + f->name + " " +
                                 writeValue(f->type, f->address(c)).dump() + "\n";
        return s;
    }
};

TEST_F(SceneTextAndDocumentTest, GiveTheSameSceneAndProblems) {
    // Documents are chosen where reading piece by piece could differ from reading whole:
    // references to later objects, assets defined after the objects that use them, or "objects"
    // given twice, where the parsed document keeps the last list and the text path has to agree.
    const char* docs[] = {
        // References and events to objects later in the file.
        R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {
            "count": 2, "target": {"ref": "/B/C"}, "peer": {"ref": "/B/C", "type": "TestRecorder"},
            "point": {"ref": "/B"}, "numbers": [1, 2], "part": {"length": 3},
            "parts": [{"length": 4, "onHit": [{"target": "/B", "method": "SetActive", "arg": false}]}],
            "onDone": [{"target": "/B/C", "type": "TestRecorder", "method": "SetCount", "arg": 5}]}}]},
          {"name": "B", "children": [{"name": "C", "components": [{"type": "TestRecorder",
            "enabled": false, "fields": {"words": "w", "target": {"ref": "/A"}}}]}]}]})",
        // Bad fields before, between and after references, good and bad.
        R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "enabled": 1,
            "fields": {"count": "x", "enabled": 2, "item": {"asset": "Item/None"}, "mode": "Sleepy",
            "nope": 1, "numbers": [1, "y"], "onDone": [{"target": "/Later", "method": "Nope"}],
            "speed": null, "target": {"ref": "Later"}, "words": 3}}]}, {"name": "Later"}]})",
        // A record holding an event waits with the references; one without does not.
        R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {
            "part": {"length": "long", "onHit": [{"target": "/Z", "method": "SetActive"}]},
            "offset": [1, 2]}}]}]})",
        R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": 7},
            {"type": "TestRecorder", "fields": {"parts": [{"length": true}]}}]}]})",
        // What is not a plain list of plain objects.
        R"({"objects": [{"name": "A"}], "objects": [{"name": "B", "components": [{"type": "TestRecorder"}]}]})",
        R"({"objects": [{"name": "A/B"}, 1, [2], {"name": "C", "tag": "Boss"}, {"tag": "x"}]})",
        R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}, {"name": "P", "prefab": "No/Such"}]})",
        R"({"scene": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder", "fields": {
            "item": {"asset": "Item/K"}}}]}], "assets": {"Item/K": {"type": "TestItem", "fields": {"count": "z"}}},
            "extra": true})",
        R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}, {"name": "B"}, ]})",
    };
    for (const char* doc : docs) {
        SCOPED_TRACE(doc);
        const std::string whole = outcome(false, doc);
        // The text load must come second: the checks below read problems and the engine directly,
        // and these hold the state of the latest call.
        const std::string text = outcome(true, doc);
        if (whole == "not JSON") {
            // Objects before the fault were built already: none is left.
            EXPECT_EQ(text.rfind("refused\nt.json: malformed JSON", 0), 0u) << text;
            // The document with the trailing comma also has the unknown type Nope ahead of the
            // fault. That problem must not appear, since broken JSON is reported alone.
            EXPECT_EQ(problems.size(), 1u);
            EXPECT_EQ(engine.objectCount(), 0u);
        } else {
            EXPECT_EQ(text, whole);
        }
    }
    // The order itself, as a designer reads it: by field name within a component.
    outcome(true, docs[1]);
    // The first two lines are equal but come from different places: the component's own "enabled":
    // 1 and the "enabled": 2 among its fields. Both precede count; the remaining problems follow
    // by field name. That puts target, a reference, between the plain values speed and words,
    // although it is resolved later than they are.
    const std::vector<std::string> expected = {
        "t.json: /A: TestRecorder.enabled: expected a boolean",
        "t.json: /A: TestRecorder.enabled: expected a boolean",
        "t.json: /A: TestRecorder.count: expected an integer, got a string",
        "t.json: /A: TestRecorder.item: no asset \"Item/None\"",
        "t.json: /A: TestRecorder.mode: expected one of Calm, Angry, got \"Sleepy\"",
        "t.json: /A: TestRecorder.nope: unknown field of TestRecorder",
        "t.json: /A: TestRecorder.numbers[1]: expected an integer, got a string",
        "t.json: /A: TestRecorder.onDone[0]: unknown method \"Nope\" on GameObject",
        "t.json: /A: TestRecorder.speed: expected a number, got null",
        "t.json: /A: TestRecorder.target: no object at \"Later\" (a scene path starts with \"/\"; "
        "paths relative to an instance are for prefabs)",
        "t.json: /A: TestRecorder.words: expected a string, got an integer",
    };
    // Unlike the table of bad documents, this compares the complete messages, their number and
    // their order, so rewording a message or resolving references at another time shows up here.
    EXPECT_EQ(problems, expected);
}

} // namespace
} // namespace tether::testing
