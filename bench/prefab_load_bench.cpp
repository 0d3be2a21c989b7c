// Loading a level made of prefab instances, from its files: the scene text
// and the prefab files are read and parsed inside the timing, as when the
// game loads a level. A door prefab (eight objects, its own key as a nested
// prefab, references to its own parts and to the scene) is placed 100, 500
// and 2,000 times, each instance with overrides. The cost per instance
// should stay flat: each prefab file is read once per load and nothing in
// the expansion grows with the number of instances.
//
// BM_ShippedLevelLoad loads the game's level, content/scenes/MC_maps.json,
// with the shipped prefabs; it should stay under 100 ms.
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "game/RegisterTypes.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/ContentRoot.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

namespace {

using namespace tether;
namespace fs = std::filesystem;

const char* const kKey = R"({"name": "Key", "components": [
    {"type": "EventObjectDisabler", "fields": {"objs": ["."], "OnDisables": [
        {"target": ".", "method": "SetActive", "arg": false}]}}]})";

const char* const kDoor = R"({"name": "Door", "components": [
    {"type": "EventObjectDisabler", "fields": {"objs": ["Key", "Frame/Left", "/Manager"]}},
    {"type": "Button", "fields": {"onClick": [
        {"target": "Key", "method": "SetActive", "arg": true},
        {"target": "Frame/Left", "method": "SetActive", "arg": false},
        {"target": "/Manager", "method": "SetActive", "arg": true}]}}],
  "children": [
    {"prefab": "Bench/Key", "position": [1, 0, 0]},
    {"name": "Frame", "children": [
        {"name": "Left", "position": [-0.5, 1, 0],
         "components": [{"type": "EventObjectDisabler", "fields": {"objs": ["Frame/Right"]}}]},
        {"name": "Right", "position": [0.5, 1, 0],
         "components": [{"type": "EventObjectDisabler", "fields": {"objs": ["Frame/Left"]}}]},
        {"name": "Top", "position": [0, 2, 0],
         "components": [{"type": "EventObjectDisabler", "fields": {"objs": ["Hinge/Pin"]}}]}]},
    {"name": "Hinge", "children": [{"name": "Pin"}]}]})";

void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string makeLevel(int instances) {
    std::string s = R"({"objects": [{"name": "Manager"}, {"name": "Level", "children": [)";
    for (int i = 0; i < instances; ++i) {
        if (i) s += ",";
        const std::string n = std::to_string(i);
        s += R"({"prefab": "Bench/Door", "name": "Door)" + n + R"(", "position": [)" +
             std::to_string(i * 10) + R"(, 0, 0], "overrides": {"Frame/Top": {"active": false},
               "Key": {"components": {"EventObjectDisabler": {"objs": ["/Manager", "."]}}}}})";
    }
    return s + "]}]}";
}

// The same door with a box collider on each part of its frame and on its
// hinge pin: static colliders joining the world as the level loads.
const char* const kSolidDoor = R"({"name": "Door", "components": [
    {"type": "EventObjectDisabler", "fields": {"objs": ["Key", "Frame/Left", "/Manager"]}}],
  "children": [
    {"prefab": "Bench/Key", "position": [1, 0, 0]},
    {"name": "Frame", "children": [
        {"name": "Left", "position": [-0.5, 1, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 2, 0.2]}}]},
        {"name": "Right", "position": [0.5, 1, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 2, 0.2]}}]},
        {"name": "Top", "position": [0, 2, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [1.2, 0.2, 0.2]}}]}]},
    {"name": "Hinge", "children": [{"name": "Pin",
         "components": [{"type": "BoxCollider", "fields": {"size": [0.1, 0.5, 0.1]}}]}]}]})";

void loadDoors(benchmark::State& state, const char* door, const std::string& tag) {
    registerAllTypes();
    const int instances = static_cast<int>(state.range(0));
    const fs::path dir =
        fs::temp_directory_path() / ("tether-prefab-bench-" + tag + std::to_string(instances));
    write(dir / "prefabs/Bench/Door.json", door);
    write(dir / "prefabs/Bench/Key.json", kKey);
    const std::string scene = (dir / "Level.json").string();
    write(scene, makeLevel(instances));

    Engine engine;
    AssetStore assets;
    SceneLoader loader(engine, assets);
    loader.setPrefabsDir((dir / "prefabs").string());
    for (auto _ : state) {
        std::vector<std::string> problems;
        LoadedScene loaded;
        if (!loader.loadFile(scene, SceneLoadOptions{}, loaded, problems)) {
            state.SkipWithError(problems.front().c_str());
            break;
        }
        // Colliders join the broadphase at the first sync after a load.
        PhysicsWorld::of(engine).syncTransforms();
        state.PauseTiming();
        engine.unloadScene();
        state.ResumeTiming();
    }
    fs::remove_all(dir);
    state.counters["objects"] = instances * 8 + 2;
    state.counters["per_instance"] =
        benchmark::Counter(static_cast<double>(instances) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_PrefabLevelLoad(benchmark::State& state) {
    loadDoors(state, kDoor, "");
}
BENCHMARK(BM_PrefabLevelLoad)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// Four static colliders per door: the cost per instance should stay flat too.
void BM_SolidPrefabLevelLoad(benchmark::State& state) {
    loadDoors(state, kSolidDoor, "solid-");
}
BENCHMARK(BM_SolidPrefabLevelLoad)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ShippedLevelLoad(benchmark::State& state) {
    registerAllTypes();
    Engine engine;
    SceneManager manager(engine); // the build list's layers and tags
    std::string error;
    if (!manager.loadBuildFile(SceneManager::defaultBuildFile(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string scene = contentRoot() + "/scenes/MC_maps.json";
    size_t objects = 0;
    for (auto _ : state) {
        AssetStore assets; // a fresh run: shared assets are read again
        SceneLoader loader(engine, assets);
        loader.setPrefabsDir(manager.prefabsDir());
        std::vector<std::string> problems;
        LoadedScene loaded;
        if (!loader.loadFile(scene, SceneLoadOptions{}, loaded, problems)) {
            state.SkipWithError(problems.front().c_str());
            break;
        }
        state.PauseTiming();
        objects = engine.objectCount();
        engine.unloadScene();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_ShippedLevelLoad)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
