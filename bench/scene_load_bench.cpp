// Scene loading cost per object, at 1,000, 10,000 and 100,000 objects. Each
// object carries one component whose fields name another object of the scene
// and an event wired to its group, so reference lookups are part of the cost.
// It should stay flat per object. SceneLoad includes reading the JSON text;
// SceneBuild starts from the parsed document (the loader's own work).
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "support/BenchMain.h"

#include "game/RegisterTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/SceneLoader.h"

namespace {

using namespace tether;

class BenchLink : public Component {
  public:
    int id = 0;
    float weight = 1;
    Vec3 offset{0};
    Ref<GameObject> other;
    SceneEvent onTouch;
    static void reflect(TypeBuilder<BenchLink>& t) {
        t.field("id", &BenchLink::id)
            .field("weight", &BenchLink::weight)
            .field("offset", &BenchLink::offset)
            .field("other", &BenchLink::other)
            .event("onTouch", &BenchLink::onTouch);
    }
};

// Groups of 100 under each root, so paths have two levels as in real scenes.
std::string makeScene(int objects) {
    std::string s = R"({"scene": "Bench", "objects": [)";
    const int groups = (objects + 99) / 100;
    for (int g = 0; g < groups; ++g) {
        if (g) s += ",";
        s += R"({"name": "G)" + std::to_string(g) + R"(", "children": [)";
        for (int i = 0; i < 100 && g * 100 + i < objects; ++i) {
            const int back = (i + 37) % 100;
            if (i) s += ",";
            s +=
                R"({"name": "O)" + std::to_string(i) +
                R"(", "position": [1, 2, 3], "components": [{"type": "BenchLink", "fields": {"id": )" +
                std::to_string(i) +
                R"(, "weight": 0.5, "offset": [0, 1, 0], "other": {"ref": "/G)" +
                std::to_string(g) + "/O" +
                std::to_string(back < 100 && g * 100 + back < objects ? back : 0) +
                R"("}, "onTouch": [{"target": "/G)" + std::to_string(g) +
                R"(", "method": "SetActive", "arg": true}]}}]})";
        }
        s += "]}";
    }
    return s + "]}";
}

void registerBenchTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    registerAllTypes();
    TypeRegistry::global().component<BenchLink>("BenchLink");
}

// Loads the same scene again and again through `load`, unloading between
// loads outside the timing; reports the cost per object.
template <class Load>
void loadRepeatedly(benchmark::State& state, int total, Load&& load) {
    Engine engine;
    AssetStore assets;
    SceneLoader loader(engine, assets);
    {
        // One load first, untimed: the heap grows to the scene's size once,
        // so every size is measured loading into a heap that has held it.
        std::vector<std::string> problems;
        LoadedScene loaded;
        load(loader, loaded, problems);
        engine.unloadScene();
    }
    for (auto _ : state) {
        std::vector<std::string> problems;
        LoadedScene loaded;
        if (!load(loader, loaded, problems)) {
            state.SkipWithError(problems.front().c_str());
            break;
        }
        state.PauseTiming();
        engine.unloadScene();
        state.ResumeTiming();
    }
    state.counters["objects"] = total;
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(total) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

int totalObjects(int objects) {
    return objects + (objects + 99) / 100;
}

/// Reading the JSON text included.
void BM_SceneLoad(benchmark::State& state) {
    registerBenchTypes();
    const int objects = static_cast<int>(state.range(0));
    const std::string text = makeScene(objects);
    loadRepeatedly(state, totalObjects(objects), [&](SceneLoader& l, LoadedScene& out, auto& p) {
        return l.loadText(text, "bench.json", "bench", SceneLoadOptions{}, out, p);
    });
}

/// Building from parsed JSON only.
void BM_SceneBuild(benchmark::State& state) {
    registerBenchTypes();
    const int objects = static_cast<int>(state.range(0));
    const nlohmann::json doc = nlohmann::json::parse(makeScene(objects));
    loadRepeatedly(state, totalObjects(objects), [&](SceneLoader& l, LoadedScene& out, auto& p) {
        return l.loadJson(doc, "bench.json", "bench", SceneLoadOptions{}, out, p);
    });
}
// At least a few loads of the biggest scene, so one slow load does not decide.
BENCHMARK(BM_SceneBuild)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_SceneLoad)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
