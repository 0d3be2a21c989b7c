#pragma once
// Included by exactly one source file of each benchmark program: it replaces
// the global allocator with a counting one (so a benchmark can report the heap
// allocations of a steady-state frame) and provides main().
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "game/RegisterTypes.h"
#include "platform/core/Heap.h"
#include "platform/core/Log.h"

namespace tether::bench {

inline std::atomic<long> g_allocations{0};

/// Heap allocations made by this process so far.
inline long allocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

/// Times `frame` once an iteration and reports its heap allocations per
/// frame as the counter "allocs_per_frame".
template <class Frame>
void measureFrames(benchmark::State& state, Frame&& frame) {
    long allocations = 0;
    for (auto _ : state) {
        const long before = allocationCount();
        frame();
        allocations += allocationCount() - before;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

} // namespace tether::bench

// malloc and free pair with each other here, whatever GCC infers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    tether::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    tether::configureHeap(); // as the game does
    tether::registerAllTypes();
    tether::Log::setStderrFallback(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
