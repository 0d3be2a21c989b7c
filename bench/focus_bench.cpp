// The focus ray: one fixed step of a player looking at a key among a field of
// interactables (steady state: the message is up, nothing changes), and a
// player sweeping on and off a key every step (a show or hide each step).
// Heap allocations per frame are reported as a counter.
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "support/BenchMain.h"

#include "game/RegisterTypes.h"
#include "interaction/I_Interactable.h"
#include "interaction/InteractableManager.h"
#include "interaction/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/gfx/Camera.h"
#include "platform/physics/BoxCollider.h"

namespace {

// Counts contract calls and shows nothing, so only the focus itself is measured.
class Target : public tether::Component, public tether::I_Interactable {
  public:
    long calls = 0;
    bool getIsActionComplete() const override { return false; }
    void setIsActionComplete(bool) override {}
    void DoAnimation() override {}
    void ShowMessage(tether::UIManager*) override { ++calls; }
    void HideMessage(tether::UIManager*) override { ++calls; }
    void ButtonClick(tether::UIManager*) override { ++calls; }
};

struct Field {
    tether::Engine engine;
    tether::GameObject* player = nullptr;
    explicit Field(int side) {
        tether::registerAllTypes();
        engine.createObject("UIManager").addComponent<tether::UIManager>();
        const int layer = tether::Layers::nameToLayer("Interactable");
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y) {
                auto& o = engine.createObject("Target");
                o.setLayer(layer);
                o.transform().setPosition(tether::Vec3(x * 2.0f, y * 2.0f, 3));
                o.addComponent<tether::BoxCollider>();
                o.addComponent<Target>();
            }
        player = &engine.createObject("Player");
        player->addComponent<tether::InteractableManager>().mask =
            tether::Layers::mask({"Interactable"});
        engine.createObject("Camera", &player->transform()).addComponent<tether::Camera>();
        for (int i = 0; i < 5; ++i)
            engine.step(0.02);
    }
};

void BM_FocusSteady(benchmark::State& state) {
    tether::Log::setStderrFallback(false);
    Field f(static_cast<int>(state.range(0)));
    tether::bench::measureFrames(state, [&] { f.engine.step(0.02); });
}

void BM_FocusSweep(benchmark::State& state) {
    tether::Log::setStderrFallback(false);
    Field f(static_cast<int>(state.range(0)));
    bool onTarget = true;
    tether::bench::measureFrames(state, [&] {
        onTarget = !onTarget;
        f.player->transform().setPosition(onTarget ? tether::Vec3(0) : tether::Vec3(-50, 0, 0));
        f.engine.step(0.02);
    });
}

} // namespace

// The argument is the side of the field: 4 x 4 = 16 and 32 x 32 = 1,024 targets.
BENCHMARK(BM_FocusSteady)->Arg(4)->Arg(16)->Arg(32);
BENCHMARK(BM_FocusSweep)->Arg(4)->Arg(16)->Arg(32);
