// Sound in the window: the per-frame cost of N looping sources spread around
// a moving listener with an output attached (each voice's gain follows its
// distance every frame), and the heap allocations of a steady frame in which
// one-shots start and end (they should be 0 once the play list is warm).
#include <vector>

#include <benchmark/benchmark.h>

#include "support/BenchMain.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/gfx/Camera.h"

namespace {

using namespace tether;

// An output that only keeps the gains, standing in for the mixer.
class GainsOnly : public AudioOutput {
  public:
    int start(const AudioClip&, bool, float gain) override {
        gains.push_back(gain);
        return static_cast<int>(gains.size());
    }
    void setGain(int voice, float gain) override { gains[static_cast<size_t>(voice - 1)] = gain; }
    void stop(int) override {}
    std::vector<float> gains;
};

struct Room {
    Engine engine;
    GainsOnly out;
    AudioClip hum, tick;
    GameObject* eyes = nullptr;
    std::vector<AudioSource*> sources;

    explicit Room(int count) {
        hum.length = 3;
        tick.length = 0.04f;
        out.gains.reserve(1 << 20);
        eyes = &engine.createObject("Eyes");
        eyes->setTag("MainCamera");
        eyes->addComponent<Camera>();
        for (int i = 0; i < count; ++i) {
            auto& o = engine.createObject("Speaker");
            o.transform().setPosition(
                Vec3(static_cast<float>(i % 20), 1, static_cast<float>(i / 20)));
            auto& s = o.addComponent<AudioSource>();
            s.playOnAwake = false;
            s.clip = &hum;
            s.loop = true;
            s.spatialBlend = 1;
            sources.push_back(&s);
        }
        setAudioOutput(engine, &out);
        for (auto* s : sources)
            s->Play();
        engine.step(0.02);
    }
    ~Room() { setAudioOutput(engine, nullptr); }
    void frame(int i) {
        eyes->transform().setPosition(Vec3(static_cast<float>(i % 40) * 0.25f, 1.6f, 0));
        engine.step(0.02);
    }
};

void BM_LoopingSourcesFollowTheListener(benchmark::State& state) {
    Room room(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state)
        room.frame(i++);
    benchmark::DoNotOptimize(room.out.gains.data());
    state.counters["per_source"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Every frame a few sources fire a 0.04 s one-shot; each ends two frames later.
void BM_OneShotsSteadyState(benchmark::State& state) {
    Room room(static_cast<int>(state.range(0)));
    const int perFrame = 4;
    int i = 0;
    auto frame = [&] {
        for (int k = 0; k < perFrame; ++k)
            room.sources[static_cast<size_t>((i * perFrame + k)) % room.sources.size()]
                ->PlayOneShot(&room.tick);
        room.frame(i++);
    };
    for (int w = 0; w < 20; ++w)
        frame(); // warm the play list
    tether::bench::measureFrames(state, frame);
}

BENCHMARK(BM_LoopingSourcesFollowTheListener)->Arg(16)->Arg(160);
BENCHMARK(BM_OneShotsSteadyState)->Arg(16);

} // namespace
