// The game scene as shipped: loading MC_maps from its files (the scene, its
// prefabs and shared assets, the navigation bake), and one frame of play while
// the player walks in chapter 1 with every chapter's objects in the scene:
// mean and p99 of a frame, and the heap allocations of a frame in which nothing
// starts or ends (reported as counters; the allocations should be 0).
//
// BM_WalkChapterFrame does the same in each of the seven chapters (in 4 and 5
// while the monster hunts the player), once as shipped and once with the
// chapter's object placed ten times over; BM_WholeGameRun plays the whole-game
// walkthrough headless and reports game seconds per wall second.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/BenchMain.h"

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/SceneManager.h"
#include "player/Joystick.h"

namespace {

using namespace tether;

const std::string kBuildFile = std::string(TETHER_SOURCE_DIR) + "/content/build.json";

void loadGame(Engine& engine, SceneManager& manager) {
    std::string error;
    if (!manager.loadBuildFile(kBuildFile, error) || !manager.loadNow("MC_maps", error)) {
        fprintf(stderr, "MC_maps does not load: %s\n", error.c_str());
        std::abort();
    }
    (void)engine;
}

void BM_LoadGameScene(benchmark::State& state) {
    PrefStore::use(nullptr);
    Engine engine;
    SceneManager& manager = engine.service<SceneManager>();
    for (auto _ : state)
        loadGame(engine, manager);
    PrefStore::use(nullptr);
}

// Times each frame of a walk to and fro: the stick, held at `centre` moved by
// `deflection`, swings the other way every 60 frames. Reports the p99 frame,
// the heap allocations and the distance walked per frame.
void measureWalk(benchmark::State& state, Engine& engine, Joystick* stick, Vec2 centre,
                 float deflection) {
    GameObject* player = engine.findPath("/PlayerRig/Player");
    Vec3 last = player->transform().position();
    double walked = 0;
    std::vector<double> frameMicros;
    frameMicros.reserve(1 << 20);
    long allocations = 0;
    long frame = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0)
            stick->onDrag(centre + Vec2((frame / 60) % 2 ? deflection : -deflection, 0));
        const long before = tether::bench::allocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        engine.step(0.02);
        const auto t1 = std::chrono::steady_clock::now();
        allocations += tether::bench::allocationCount() - before;
        const Vec3 now = player->transform().position();
        walked += glm::length(now - last);
        last = now;
        if (frameMicros.size() < frameMicros.capacity())
            frameMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(frameMicros.begin(), frameMicros.end());
    const double p99 = frameMicros.empty() ? 0 : frameMicros[frameMicros.size() * 99 / 100];
    state.counters["p99_us"] = benchmark::Counter(p99);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["walked_m_per_frame"] =
        benchmark::Counter(walked / static_cast<double>(state.iterations()));
}

void BM_WalkChapter1Frame(benchmark::State& state) {
    PrefStore::use(nullptr);
    PrefStore::setInt("chapter", 1);
    Engine engine;
    SceneManager& manager = engine.service<SceneManager>();
    loadGame(engine, manager);
    engine.stepFrames(5, 0.02); // starts, placement, the player's controller comes on
    auto* stick = engine.findPath("/Canvas/Stick")->getComponent<Joystick>();
    // Half stick to the left and back to the right in the lobby, where the walk
    // crosses no trigger: a steady frame in which nothing starts or ends.
    const Vec2 centre(300, 300);
    stick->onPointerDown(centre + Vec2(-50, 0));
    engine.stepFrames(30, 0.02);

    // walked_m_per_frame proves that the frames measured are frames of walking
    // (5 m/s at half stick).
    measureWalk(state, engine, stick, centre, 50.0f);
    stick->onPointerUp(centre);
    PrefStore::use(nullptr);
}

/// The same with the navigation mesh baked from the loaded building.
void BM_LoadGameSceneAndBake(benchmark::State& state) {
    PrefStore::use(nullptr);
    Engine engine;
    SceneManager& manager = engine.service<SceneManager>();
    for (auto _ : state) {
        loadGame(engine, manager);
        NavMeshSystem::of(engine).bake();
    }
    state.counters["polygons"] = NavMeshSystem::of(engine).polygonCount();
    PrefStore::use(nullptr);
}

// MC_maps with chapter `chapter`'s object placed `copies` times (the copies
// are active and sit where the first one does), written to a file of its own.
std::string sceneWithCopies(int chapter, int copies) {
    std::ifstream in(std::string(TETHER_SOURCE_DIR) + "/content/scenes/MC_maps.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    for (auto& o : doc["objects"]) {
        if (o.value("name", "") != "Chapters") continue;
        auto& list = o["children"];
        const nlohmann::json entry = list[static_cast<size_t>(chapter)];
        for (int k = 1; k < copies; ++k) {
            nlohmann::json copy = entry;
            copy["name"] = "Chapter" + std::to_string(chapter) + "Copy" + std::to_string(k);
            copy["active"] = true;
            list.push_back(copy);
        }
    }
    const auto path =
        std::filesystem::temp_directory_path() /
        ("tether-level-bench-" + std::to_string(chapter) + "x" + std::to_string(copies) + ".json");
    std::ofstream(path) << doc.dump();
    return path.string();
}

// Where each chapter's player walks to and fro without crossing a trigger,
// and how long to wait for the start (chapters 2, 3 and 6 ride first; in 4
// and 5 the monster's first chase step comes 2 s in).
struct ChapterWalk {
    float settleSeconds;
};
const ChapterWalk kWalks[] = {{0.2f}, {0.2f}, {5}, {5}, {2.5f}, {2.5f}, {6}};

void BM_WalkChapterFrame(benchmark::State& state) {
    const int chapter = static_cast<int>(state.range(0));
    const int copies = static_cast<int>(state.range(1));
    PrefStore::use(nullptr);
    PrefStore::setInt("chapter", chapter);
    PrefStore::setInt("ch5_look", 1); // the scripted look would hold the view
    Engine engine;
    SceneManager& manager = engine.service<SceneManager>();
    std::string error;
    if (!manager.loadBuildFile(kBuildFile, error)) std::abort();
    std::vector<SceneManager::BuildEntry> build = manager.buildList();
    const std::string file = sceneWithCopies(chapter, copies);
    for (auto& e : build)
        if (e.name == "MC_maps") e.file = file;
    manager.setBuildList(build);
    if (!manager.loadNow("MC_maps", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The monsters walk slowly here so that they hunt all through the run
    // without reaching the player: a catch would end the steady frames.
    std::vector<NavMeshAgent*> agents;
    engine.forEachObject([&](GameObject& o) {
        if (auto* a = o.getComponent<NavMeshAgent>()) agents.push_back(a);
    });
    for (NavMeshAgent* a : agents)
        a->speed = 0.05f;
    // The worst frame of the start (the first chase step included): a one-off
    // hitch there is a stutter the player sees.
    double worstStartMs = 0;
    const int settleFrames = static_cast<int>(kWalks[chapter].settleSeconds / 0.02f + 0.5f);
    for (int i = 0; i < settleFrames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.step(0.02);
        worstStartMs = std::max(worstStartMs, std::chrono::duration<double, std::milli>(
                                                  std::chrono::steady_clock::now() - t0)
                                                  .count());
    }
    auto* stick = engine.findPath("/Canvas/Stick")->getComponent<Joystick>();
    const Vec2 centre(300, 300);
    stick->onPointerDown(centre + Vec2(-20, 0));
    engine.stepFrames(15, 0.02);

    // to and fro at a fifth of the stick, 1.2 s each way: a short walk that
    // stays clear of triggers and walls in every chapter's starting room
    measureWalk(state, engine, stick, centre, 20.0f);
    state.counters["worst_start_ms"] = benchmark::Counter(worstStartMs);
    state.counters["objects"] = static_cast<double>(engine.objectCount());
    int hunting = 0;
    for (NavMeshAgent* a : agents)
        hunting += a->enabled() && a->hasPath() ? 1 : 0;
    state.counters["monsters_hunting"] = hunting;
    stick->onPointerUp(centre);
    std::filesystem::remove(file);
    PrefStore::use(nullptr);
}

// The whole-game walkthrough, headless, against the in-memory store: game
// seconds played per wall second.
void BM_WholeGameRun(benchmark::State& state) {
    const std::string dir = std::string(TETHER_SOURCE_DIR) + "/content/scenarios";
    std::ifstream in(dir + "/walkthrough_whole_game.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    doc.erase("prefs_file");
    doc.erase("prefs_fresh");
    const double dt = doc.value("dt", 1.0 / 60);
    long frames = 0;
    app::RunSettings settings;
    settings.quiet = true;
    settings.traceLine = [](const std::string&) {};
    settings.errorLine = [&](const std::string& line) { state.SkipWithError(line.c_str()); };
    settings.afterFrame = [&] {
        ++frames;
        return true;
    };
    double wall = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = app::runScenarioJson(doc, "walkthrough_whole_game.json", dir, settings);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (rc != app::RunOk) {
            state.SkipWithError("the whole-game walkthrough does not pass");
            break;
        }
    }
    const double game = static_cast<double>(frames) * dt;
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["realtime_factor"] = wall > 0 ? game / wall : 0;
}

BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGameSceneAndBake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkChapter1Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkChapterFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {1, 10}})
    ->ArgNames({"chapter", "copies"})
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeGameRun)->Iterations(2)->Unit(benchmark::kSecond);

} // namespace
