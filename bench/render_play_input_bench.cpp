// The window's frame with and without what makes it playable: the bare
// frame (no input fed, no overlay), the frame with a finger moving every
// frame through the window's input and the developer overlay closed, and the
// frame with the overlay open. Counter "overlay_ms": the open overlay's own
// CPU time per frame. Runs on a display (Xvfb or SDL_VIDEODRIVER=offscreen).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "game/RegisterTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/PlayLoop.h"
#include "platform/scene/SceneManager.h"
#include "player/DeskControls.h"
#ifdef TETHER_HAS_OVERLAY
#include "platform/render/DevOverlay.h"
#endif

namespace {

using namespace tether;

enum Mode { Bare = 0, InputOverlayClosed = 1, OverlayOpen = 2 };

void BM_WindowFrame(benchmark::State& state) {
    const Mode mode = static_cast<Mode>(state.range(0));
    registerAllTypes();
    render::PlayLoop loop;
    render::WindowOptions o;
    o.width = 320;
    o.height = 180;
    o.hidden = true;
    std::string error;
    if (!loop.open(o, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine engine;
    InputFeed::screenSize(1920, 1080);
    auto& scenes = engine.service<SceneManager>();
    scenes.loadBuildFile(SceneManager::defaultBuildFile(), error);
    scenes.setBuildList(
        {{"KitRoom", TETHER_SOURCE_DIR "/content/scenarios/fixtures/kit/KitRoom.json"}});
    if (!scenes.loadNow("KitRoom", error) || !loop.attach(engine, false, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (GameObject* tips = engine.findPath("/Canvas/Tips0")) tips->setActive(false);
    DeskControls desk(engine);
    loop.setFeedInput(mode != Bare);
    loop.input().setControls(&desk);
#ifdef TETHER_HAS_OVERLAY
    render::DevOverlay overlay(loop.window());
    overlay.addSection({"lines", [](std::vector<std::string>& l) { l.push_back("a line"); }});
    if (mode != Bare) {
        loop.addHook(&overlay);
        overlay.setEngine(&engine);
        overlay.setOpen(mode == OverlayOpen);
    }
#endif
    for (int i = 0; i < 30; ++i)
        loop.frame();
    double overlayMs = 0;
    float x = 0.1f;
    for (auto _ : state) {
        if (mode != Bare) {
            SDL_Event e{};
            e.type = SDL_FINGERMOTION;
            e.tfinger.fingerId = 1;
            e.tfinger.x = 0.7f + x;
            e.tfinger.y = 0.5f;
            x = x > 0.2f ? 0.0f : x + 0.01f;
            SDL_PushEvent(&e);
        }
        loop.frame();
#ifdef TETHER_HAS_OVERLAY
        overlayMs += overlay.lastCostMs();
#endif
    }
    state.counters["overlay_ms"] = overlayMs / static_cast<double>(state.iterations());
#ifdef TETHER_HAS_OVERLAY
    overlay.setEngine(nullptr);
    loop.removeHook(&overlay);
#endif
    loop.input().setControls(nullptr);
    loop.detach();
}
BENCHMARK(BM_WindowFrame)
    ->ArgName("mode")
    ->Arg(Bare)
    ->Arg(InputOverlayClosed)
    ->Arg(OverlayOpen)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
