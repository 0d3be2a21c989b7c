// The window's cost per frame: CPU time to gather and submit one frame of a
// chapter's view (the GPU's work is waited for outside the timing), with its
// draw calls and instances as counters. Runs on a display (Xvfb or
// SDL_VIDEODRIVER=offscreen). The scene is MC_maps from the chapter's spawn
// point when the level has content, else a stand-in level of the same kind:
// rooms of boxes, pipes and lamps, cables and a canvas.
#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Light.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/render/Gl.h"
#include "platform/render/PlayLoop.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "support/BenchMain.h"

namespace {

using namespace tether;

// About 900 shapes in 30 rooms along a corridor, 12 lamps, 4 cables.
std::string standInLevel() {
    std::string objects = R"({"name": "Camera", "tag": "MainCamera", "position": [0, 1.6, -2],
        "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "farClipPlane": 80}},
                       {"type": "Light", "fields": {"type": "spot", "intensity": 2, "range": 20, "spotAngle": 50}}]})";
    const char* shapes[] = {"box", "box", "box", "cylinder", "sphere", "capsule", "plane", "quad"};
    int n = 0;
    for (int room = 0; room < 30; ++room)
        for (int i = 0; i < 30; ++i, ++n) {
            const float x = static_cast<float>(i % 6) - 2.5f, y = static_cast<float>(i / 6) * 0.6f;
            const float z = static_cast<float>(room) * 4;
            objects +=
                R"(, {"name": "S)" + std::to_string(n) + R"(", "position": [)" + std::to_string(x) +
                ", " + std::to_string(y) + ", " + std::to_string(z) +
                R"(], "scale": [0.5, 0.5, 0.5], "components": [{"type": "MeshRenderer", "fields": {"shape": ")" +
                shapes[n % 8] + R"(", "color": [0.4, 0.35, 0.3]}}]})";
        }
    for (int l = 0; l < 12; ++l)
        objects +=
            R"(, {"name": "Lamp)" + std::to_string(l) + R"(", "position": [0, 2.5, )" +
            std::to_string(l * 10) +
            R"(], "components": [{"type": "Light", "fields": {"type": "point", "color": [1, 0.8, 0.6], "range": 6}}]})";
    for (int c = 0; c < 4; ++c)
        objects +=
            R"(, {"name": "Cable)" + std::to_string(c) +
            R"(", "components": [{"type": "LineRenderer", "fields": {"positions": [[-1, 0.5, 0], [0, 1, 3], [1, 0.5, 6], [0, 0.2, 9]], "width": 0.05, "color": [0, 0.3, 1]}}]})";
    objects += R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Hint", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [40, 40, 0], "sizeDelta": [600, 80]}},
                                        {"type": "Text", "fields": {"text": "Find the blue cable", "fontSize": 40}}]}]})";
    return R"({"scene": "StandIn", "objects": [)" + objects + "]}";
}

struct Window {
    render::PlayLoop loop;
    bool ok = false;
    Window() {
        render::WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.hidden = true;
        std::string error;
        ok = loop.open(o, error);
        if (!ok) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    }
};

// One window (and GL context) for every benchmark of the program.
Window& sharedWindow() {
    static Window window;
    return window;
}

void BM_SubmitFrame(benchmark::State& state) {
    Window& window = sharedWindow();
    if (!window.ok) {
        state.SkipWithError("no window");
        return;
    }
    Engine engine;
    InputFeed::screenSize(1920, 1080);
    auto& scenes = engine.service<SceneManager>();
    std::string error;
    scenes.loadBuildFile(SceneManager::defaultBuildFile(), error);
    const char* file = "/tmp/tether-render-bench-standin.json";
    bool standIn = true;
    if (scenes.loadNow("MC_maps", error) && engine.objectCount() > 50) {
        standIn = false;
    } else {
        if (FILE* f = std::fopen(file, "w")) {
            const std::string text = standInLevel();
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        scenes.setBuildList({{"StandIn", file}});
        if (!scenes.loadNow("StandIn", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    window.loop.attach(engine, false, error);
    engine.stepFrames(2, render::PlayLoop::kStep);
    render::Renderer& r = *window.loop.renderer();
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench::allocationCount();
        r.drawFrame();
        allocations += bench::allocationCount() - before;
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["allocationsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["drawCalls"] = r.stats().drawCalls;
    state.counters["instances"] = r.stats().instances;
    state.counters["views"] = r.stats().views;
    state.counters["widgets"] = r.stats().widgets;
    state.counters["standIn"] = standIn ? 1 : 0;
    window.loop.detach();
}
BENCHMARK(BM_SubmitFrame)->Unit(benchmark::kMicrosecond);

// What the frame costs for objects that draw nothing: the same few drawables
// (a camera, a lamp, 16 shapes, a cable, a canvas) alone and among bare
// objects (in groups of 100, as a level's props sit under their rooms). The
// gather (finding what the frame draws) should cost the same in both; the
// whole frame is drawn into a small target, so that filling pixels does not
// hide the difference.
void amongBareObjects(benchmark::State& state, bool wholeFrame) {
    Window& window = sharedWindow();
    if (!window.ok) {
        state.SkipWithError("no window");
        return;
    }
    Engine engine;
    InputFeed::screenSize(64, 64);
    GameObject& eye = engine.createObject("Camera");
    eye.setTag("MainCamera");
    eye.addComponent<Camera>();
    eye.addComponent<Light>();
    for (int i = 0; i < 16; ++i) {
        GameObject& shape = engine.createObject("Shape" + std::to_string(i));
        shape.transform().setPosition(Vec3(static_cast<float>(i % 4) - 1.5f, 0, 4));
        shape.addComponent<MeshRenderer>().shape = PrimitiveShape::Sphere;
    }
    engine.createObject("Cable").addComponent<LineRenderer>();
    engine.createObject("Hud").addComponent<Canvas>();
    const auto bare = static_cast<int>(state.range(0));
    for (int g = 0; g < bare / 100; ++g) {
        GameObject& room = engine.createObject("Room" + std::to_string(g));
        for (int i = 1; i < 100; ++i)
            engine.createObject("Prop", &room.transform());
    }
    std::string error;
    window.loop.attach(engine, false, error);
    engine.stepFrames(2, render::PlayLoop::kStep);
    render::Renderer& r = *window.loop.renderer();
    r.setWindowSize(64, 64);
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench::allocationCount();
        if (wholeFrame)
            r.drawFrame();
        else
            r.gather();
        allocations += bench::allocationCount() - before;
        if (!wholeFrame) continue;
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["allocationsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["objects"] = static_cast<double>(engine.objectCount());
    if (wholeFrame) state.counters["instances"] = r.stats().instances;
    window.loop.detach();
}

void BM_GatherAmongBareObjects(benchmark::State& state) {
    amongBareObjects(state, false);
}
BENCHMARK(BM_GatherAmongBareObjects)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameAmongBareObjects(benchmark::State& state) {
    amongBareObjects(state, true);
}
BENCHMARK(BM_FrameAmongBareObjects)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
