// Tweens: the per-frame cost of 64,000 concurrent float tweens, side by side
// with the tweeny library stepping the same 64,000 tweens, and the heap
// allocations of starting tweens once the pool is warm (it should be 0).
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/BenchMain.h"
#include <tweeny/tweeny.h>

#include "game/RegisterTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"

namespace {

using namespace tether;

void perTween(benchmark::State& state) {
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TetherFloatTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    GameObject& owner = engine.createObject("Owner");
    std::vector<float> values(count);
    for (int i = 0; i < count; ++i) {
        float* out = &values[i];
        Tweens::value(owner, 0, 1, 1e6f).onUpdate([out](float v) { *out = v; });
    }
    engine.step(0.02); // start steps
    for (auto _ : state) {
        engine.step(0.02);
        benchmark::DoNotOptimize(values.data());
    }
    perTween(state);
}

void BM_TweenyFloatTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(count);
    for (int i = 0; i < count; ++i)
        tweens.push_back(tweeny::from(0.f).to(1.f).during(1000000000u));
    std::vector<float> values(count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            values[i] = tweens[i].step(20);
        benchmark::DoNotOptimize(values.data());
    }
    perTween(state);
}

// Starts `range` short tweens every frame; each ends two frames later, so the
// pool turns over continuously.
void BM_TweenStartSteadyState(benchmark::State& state) {
    const int perFrame = static_cast<int>(state.range(0));
    Engine engine;
    GameObject& owner = engine.createObject("Owner");
    float sink = 0;
    auto frame = [&] {
        for (int i = 0; i < perFrame; ++i)
            Tweens::value(owner, 0, 1, 0.04f).onUpdate([&sink](float v) { sink += v; });
        engine.step(0.02);
    };
    for (int i = 0; i < 10; ++i)
        frame(); // warm the pool
    long allocations = 0;
    for (auto _ : state) {
        const long before = tether::bench::allocationCount();
        frame();
        allocations += tether::bench::allocationCount() - before;
    }
    benchmark::DoNotOptimize(sink);
    state.counters["allocs_per_start"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * perFrame));
    state.SetItemsProcessed(state.iterations() * perFrame);
}

BENCHMARK(BM_TetherFloatTweens)->Arg(64000);
BENCHMARK(BM_TweenyFloatTweens)->Arg(64000);
BENCHMARK(BM_TweenStartSteadyState)->Arg(1000);

} // namespace
