// Navigation costs: baking a 100 x 100 floor with 50 box obstacles, and a
// path query across it.
#include <benchmark/benchmark.h>

#include "support/BenchMain.h"

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/BoxCollider.h"

using namespace tether;

namespace {

// The floor box is centred at y -0.5 and 1 high, so its top lies at y 0, where the obstacles
// (centre 1.5, height 3) stand.
std::unique_ptr<Engine> obstacleFloor() {
    auto e = std::make_unique<Engine>();
    auto box = [&](Vec3 pos, Vec3 size) {
        GameObject& o = e->createObject("Box");
        // Kept inactive until position and size are set, so the collider is switched on with its
        // final shape.
        o.setActive(false);
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>().size = size;
        o.setActive(true);
    };
    box({0, -0.5f, 0}, {100, 1, 100});
    // Reseeding on each call gives both benchmarks the same obstacles.
    Random::seed(7);
    for (int i = 0; i < 50; ++i)
        box({Random::range(-40.0f, 40.0f), 1.5f, Random::range(-40.0f, 40.0f)},
            {Random::range(1.0f, 6.0f), 3, Random::range(1.0f, 6.0f)});
    return e;
}

void BM_NavBake(benchmark::State& state) {
    auto e = obstacleFloor();
    NavMeshSystem& nav = NavMeshSystem::of(*e);
    for (auto _ : state)
        benchmark::DoNotOptimize(nav.bake(NavBakeSettings{}));
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_NavBake)->Unit(benchmark::kMillisecond);

void BM_NavPathAcross(benchmark::State& state) {
    auto e = obstacleFloor();
    NavMeshSystem& nav = NavMeshSystem::of(*e);
    // Baked once before the loop, so only the query is timed.
    nav.bake(NavBakeSettings{});
    std::vector<Vec3> corners;
    corners.reserve(256);
    for (auto _ : state) {
        // Obstacles reach at most 40 + 6 / 2 = 43 from the centre on either axis, so both ends at
        // 48 stay clear of them and 2 inside the floor's edge.
        bool ok = nav.findPath({-48, 0, -48}, {48, 0, 48}, corners);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_NavPathAcross)->Unit(benchmark::kMicrosecond);

} // namespace
