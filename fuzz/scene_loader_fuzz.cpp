// libFuzzer target for the scene loader (built with -DTETHER_FUZZ=ON and
// clang; README.md, "Fuzzing the scene loader"). Each input is a scene file:
// it must load, or be refused with at least one problem, each on one line,
// with nothing left behind; a loaded scene runs two frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/RegisterTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

namespace {

// Keeps the fuzzer's output to its own status lines.
struct QuietLog : tether::LogSink {
    void write(tether::LogLevel, std::string_view) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        tether::registerAllTypes();
        static QuietLog quiet;
        tether::Log::addSink(&quiet);
        return true;
    }();
    (void)ready;

    tether::Engine engine;
    tether::SceneManager manager(engine);
    std::string error;
    manager.loadBuildFile(tether::SceneManager::defaultBuildFile(), error);
    // Instances in an input reach the shipped prefabs under content/prefabs.
    tether::SceneLoader loader(engine, manager.assets());
    if (!manager.prefabsDir().empty()) loader.setPrefabsDir(manager.prefabsDir());
    std::vector<std::string> problems;
    tether::LoadedScene loaded;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (loader.loadText(text, "fuzz.json", "fuzz", {}, loaded, problems)) {
        if (!problems.empty()) __builtin_trap();
        engine.stepFrames(2, 0.02);
        return 0;
    }
    if (problems.empty() || engine.objectCount() != 0) __builtin_trap();
    for (const std::string& p : problems)
        if (p.find('\n') != std::string::npos || p.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
    return 0;
}
