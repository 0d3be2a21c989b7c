// The game scene as shipped: loading MC_maps from its files (the scene, its
// prefabs and shared assets, the navigation bake), and one frame of play while
// the player walks in chapter 1 with every chapter's objects in the scene:
// mean and p99 of a frame, and the heap allocations of a frame in which nothing
// starts or ends (reported as counters; the allocations should be 0).
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/BenchMain.h"

#include "platform/core/Engine.h"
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

    GameObject* player = engine.findPath("/PlayerRig/Player");
    Vec3 last = player->transform().position();
    double walked = 0;
    std::vector<double> frameMicros;
    frameMicros.reserve(1 << 20);
    long allocations = 0;
    long frame = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0) stick->onDrag(centre + Vec2((frame / 60) % 2 ? 50.0f : -50.0f, 0));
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
    // Proof that the frames measured are frames of walking (5 m/s at half stick).
    state.counters["walked_m_per_frame"] =
        benchmark::Counter(walked / static_cast<double>(state.iterations()));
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

BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGameSceneAndBake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkChapter1Frame)->Unit(benchmark::kMicrosecond);

} // namespace
