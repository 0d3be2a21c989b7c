// Frame dispatch: a frame of 10,000 components with a per-frame hook against a
// raw loop of virtual calls over the same components, and the heap
// allocations of a steady-state frame (reported as a counter; it should be 0).
// Also a frame of a scene full of things that never change (10,000 bare
// objects and 10,000 static box colliders) against an empty scene: what
// does not move should cost next to nothing. And a frame in which 10,000
// routines sleep and 10,000 delayed calls wait, none of them due: waiting
// should cost nothing either.
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/BenchMain.h"

#include "game/RegisterTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/physics/BoxCollider.h"

namespace {

class Ticker : public tether::Component {
  public:
    long ticks = 0;
    void update() override { benchmark::DoNotOptimize(++ticks); }
};

// Components that define no per-frame hook: the frame must not visit them.
class Idle : public tether::Component {};

struct World {
    tether::Engine engine;
    std::vector<tether::Component*> tickers;
    explicit World(int count) {
        for (int i = 0; i < count; ++i) {
            auto& o = engine.createObject("T");
            tickers.push_back(&o.addComponent<Ticker>());
            o.addComponent<Idle>();
        }
        engine.step(0.02); // first frame runs the starts
    }
};

void BM_FrameDispatch(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    tether::bench::measureFrames(state, [&] { w.engine.step(0.02); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RawVirtualLoop(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (tether::Component* c : w.tickers)
            c->update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EmptySceneFrame(benchmark::State& state) {
    tether::Engine engine;
    engine.step(0.02);
    tether::bench::measureFrames(state, [&] { engine.step(0.02); });
}

void BM_StaticSceneryFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    tether::Engine engine;
    const int side = 100;
    for (int i = 0; i < count; ++i) {
        auto& bare = engine.createObject("Prop");
        bare.transform().setPosition({(i % side) * 2.0f, 5, (i / side) * 2.0f});
        auto& wall = engine.createObject("Wall");
        wall.setActive(false);
        wall.transform().setPosition({(i % side) * 2.0f, 0, (i / side) * 2.0f});
        wall.addComponent<tether::BoxCollider>();
        wall.setActive(true);
    }
    for (int i = 0; i < 10; ++i)
        engine.step(0.02);
    tether::bench::measureFrames(state, [&] { engine.step(0.02); });
}

class Sleeper : public tether::Component {
  public:
    tether::Routine sleep() { co_await tether::waitSeconds(1.0e6); }
};

void BM_SleepingRoutinesFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    tether::Engine engine;
    for (int i = 0; i < count; ++i) {
        auto& s = engine.createObject("Sleeper").addComponent<Sleeper>();
        s.startRoutine(s.sleep());
        s.invoke("Nothing", 1.0e6f);
    }
    engine.step(0.02);
    tether::bench::measureFrames(state, [&] { engine.step(0.02); });
}

BENCHMARK(BM_FrameDispatch)->Arg(10000);
BENCHMARK(BM_SleepingRoutinesFrame)->Arg(10000);
BENCHMARK(BM_EmptySceneFrame);
BENCHMARK(BM_StaticSceneryFrame)->Arg(10000);
BENCHMARK(BM_RawVirtualLoop)->Arg(10000);

} // namespace
