// Physics costs: a ray cast through the engine against the same Bullet ray
// test called directly on the same world, contact delivery for many
// triggers crossed by moving bodies, and a fixed step of a level of static
// colliders with a few moving bodies (the step should not grow with the
// colliders that never move), and adding many static colliders at load (the
// cost per collider should stay flat).
#include <benchmark/benchmark.h>

#include "support/BenchMain.h"

#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace tether;

namespace {

class EnterCounter : public Component {
  public:
    static inline long count = 0;
    void onTriggerEnter(Collider&) override { ++count; }
};

void box(Engine& e, Vec3 pos, Vec3 size, bool trigger) {
    GameObject& o = e.createObject("Box");
    o.setActive(false);
    o.transform().setPosition(pos);
    auto& b = o.addComponent<BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    if (trigger) o.addComponent<EnterCounter>();
    o.setActive(true);
}

// A 1,000-box room: a floor and crates on a 10 x 10 x 10 grid.
std::unique_ptr<Engine> crateRoom() {
    auto e = std::make_unique<Engine>();
    box(*e, {0, -0.5f, 0}, {200, 1, 200}, false);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            for (int z = 0; z < 10; ++z)
                box(*e, {x * 4.0f - 18, y * 4.0f + 1, z * 4.0f - 18}, {1, 1, 1}, false);
    e->step(0.02);
    return e;
}

constexpr Vec3 kOrigin{-30, 9.2f, -17.8f};
constexpr Vec3 kDir{1, 0, 0};
constexpr float kReach = 100;

void BM_RaycastThroughEngine(benchmark::State& state) {
    auto e = crateRoom();
    RaycastHit hit;
    for (auto _ : state) {
        bool got = Physics::raycast(kOrigin, kDir, hit, kReach);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_RaycastThroughEngine);

void BM_RaycastBulletDirect(benchmark::State& state) {
    auto e = crateRoom();
    btDiscreteDynamicsWorld& world = PhysicsWorld::of(*e).impl().world;
    const btVector3 from(kOrigin.x, kOrigin.y, kOrigin.z);
    const btVector3 to = from + btVector3(kDir.x, kDir.y, kDir.z) * kReach;
    for (auto _ : state) {
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        benchmark::DoNotOptimize(cb.m_collisionObject);
        benchmark::DoNotOptimize(cb.m_hitNormalWorld);
    }
}
BENCHMARK(BM_RaycastBulletDirect);

// N small triggers on a grid; 100 kinematic bodies sweep through them.
// One iteration is one frame of one fixed step.
void BM_TriggerDelivery(benchmark::State& state) {
    Log::setStderrFallback(false);
    const int triggers = static_cast<int>(state.range(0));
    Engine e;
    const int side = static_cast<int>(std::ceil(std::sqrt(triggers)));
    for (int i = 0; i < triggers; ++i)
        box(e, {(i % side) * 2.0f, 0, (i / side) * 2.0f}, {0.5f, 0.5f, 0.5f}, true);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 100; ++i) {
        GameObject& o = e.createObject("Body");
        o.setActive(false);
        o.addComponent<SphereCollider>().radius = 0.4f;
        o.addComponent<Rigidbody>().setIsKinematic(true);
        o.setActive(true);
        bodies.push_back(o.getComponent<Rigidbody>());
    }
    const float extent = side * 2.0f;
    long frame = 0;
    EnterCounter::count = 0;
    long allocations = 0;
    for (int warm = 0; warm < 200; ++warm)
        e.step(0.02); // pools and pair lists grow first
    for (auto _ : state) {
        const long before = tether::bench::allocationCount();
        const float t = static_cast<float>(200 + frame++) * 0.02f;
        for (size_t i = 0; i < bodies.size(); ++i) {
            const float lane = static_cast<float>(i % static_cast<size_t>(side)) * 2.0f;
            const float x = std::fmod(t * 6.0f + static_cast<float>(i) * 1.3f, extent);
            bodies[i]->transform().setPosition({x, 0, lane});
        }
        e.step(0.02);
        allocations += tether::bench::allocationCount() - before;
    }
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frame));
    state.counters["enters/step"] =
        benchmark::Counter(static_cast<double>(EnterCounter::count) / static_cast<double>(frame));
    state.SetComplexityN(triggers);
}
BENCHMARK(BM_TriggerDelivery)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// A level of N static boxes (walls and props that never move) around a clear
// courtyard, where 10 dynamic bodies bounce on the floor and one kinematic
// body that code moves every step circles them: the moving part is the same
// whatever N is. One iteration is one frame of one fixed step.
void BM_StaticLevelStep(benchmark::State& state) {
    Log::setStderrFallback(false);
    const int statics = static_cast<int>(state.range(0));
    Engine e;
    box(e, {0, -0.5f, 0}, {1000, 1, 1000}, false);
    const int side = static_cast<int>(std::ceil(std::sqrt(statics + 64)));
    int made = 1;
    for (int i = 0; made < statics; ++i) {
        const int gx = i % side - side / 2, gz = i / side - side / 2;
        if (std::abs(gx) < 4 && std::abs(gz) < 4) continue; // the courtyard
        box(e, {gx * 3.0f, 0.5f, gz * 3.0f}, {1, 1, 1}, false);
        ++made;
    }
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 10; ++i) {
        GameObject& o = e.createObject("Ball");
        o.setActive(false);
        o.transform().setPosition({i * 1.0f - 4.5f, 3.0f + i, 0.5f});
        o.addComponent<SphereCollider>().radius = 0.3f;
        o.addComponent<Rigidbody>();
        o.setActive(true);
        bodies.push_back(o.getComponent<Rigidbody>());
    }
    GameObject& mover = e.createObject("Mover");
    mover.setActive(false);
    mover.addComponent<SphereCollider>().radius = 0.4f;
    mover.addComponent<Rigidbody>().setIsKinematic(true);
    mover.setActive(true);
    for (int warm = 0; warm < 100; ++warm)
        e.step(0.02);
    long frame = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = tether::bench::allocationCount();
        const float t = static_cast<float>(frame++) * 0.02f;
        mover.transform().setPosition({std::sin(t) * 6.0f, 0.5f, std::cos(t) * 6.0f});
        // Keep the balls awake: a push now and then, as a game would.
        if (frame % 50 == 0)
            for (Rigidbody* b : bodies)
                b->addForce({0, 4, 0}, ForceMode::VelocityChange);
        e.step(0.02);
        allocations += tether::bench::allocationCount() - before;
    }
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frame));
}
BENCHMARK(BM_StaticLevelStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A level's static colliders joining the world as it loads: N boxes in rows,
// each touching its neighbours as the parts of a door frame do, then the
// first fixed step. One iteration builds a fresh engine (its teardown is
// not timed); the cost per collider should stay flat with N.
void BM_AddStaticColliders(benchmark::State& state) {
    Log::setStderrFallback(false);
    const int statics = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto e = std::make_unique<Engine>();
        for (int i = 0; i < statics; ++i)
            box(*e, {(i % 100) * 1.0f, 0.5f, (i / 100) * 1.0f}, {1, 1, 1}, false);
        e->step(0.02);
        state.PauseTiming();
        e.reset(); // tearing the world down is not loading it
        state.ResumeTiming();
    }
    state.counters["per_collider"] =
        benchmark::Counter(static_cast<double>(statics) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddStaticColliders)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace
