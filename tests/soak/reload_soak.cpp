// Loads a scene (MC_maps by default) many times in one process at each
// chapter and checks that what the engine holds stays at its level after the
// first load: live objects, components, tweens, routines, delayed calls,
// physics bodies, navigation agents, and heap bytes within a small slack.
//   reload_soak [--loads N] [--frames F] [--chapters 0,1,2] [--scene NAME] [--build FILE]...
// Exit 0 when every chapter held its level; 1 when one grew; 2 on bad use.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/RegisterTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/SceneManager.h"
#include "soak/SoakCounts.h"

namespace {

using namespace tether;

struct Options {
    int loads = 1000;
    int frames = 3;
    std::vector<int> chapters{0, 1, 2, 3, 4, 5, 6};
    std::string scene = "MC_maps";
    std::vector<std::string> build; // empty: the game's build list
};

// Error lines are counted and the first few shown; they do not fail a soak
// (the monkey judges them), but a load that fails does.
struct ErrorCount : LogSink {
    int errors = 0;
    void write(LogLevel level, std::string_view text) override {
        if (level != LogLevel::Error) return;
        if (++errors <= 3)
            std::fprintf(stderr, "  error line: %.*s\n", int(text.size()), text.data());
    }
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--loads" && hasValue)
            o.loads = std::atoi(argv[++i]);
        else if (a == "--frames" && hasValue)
            o.frames = std::atoi(argv[++i]);
        else if (a == "--scene" && hasValue)
            o.scene = argv[++i];
        else if (a == "--build" && hasValue)
            o.build.push_back(argv[++i]);
        else if (a == "--chapters" && hasValue)
            o.chapters = soak::chapterList(argv[++i]);
        else
            return false;
    }
    return o.loads >= 2 && o.frames >= 0 && !o.chapters.empty();
}

bool setBuild(SceneManager& scenes, const Options& o) {
    std::string error;
    const bool game = scenes.loadBuildFile(SceneManager::defaultBuildFile(), error);
    if (o.build.empty()) {
        if (!game) std::fprintf(stderr, "reload_soak: %s\n", error.c_str());
        return game;
    }
    std::vector<SceneManager::BuildEntry> entries;
    for (const std::string& f : o.build)
        entries.push_back({o.scene, f});
    scenes.setBuildList(std::move(entries));
    return true;
}

// One chapter: false when a count grew or a load failed.
bool soakChapter(const Options& o, int chapter) {
    Engine engine;
    PrefStore::use(PrefStore::memory());
    PrefStore::setInt("chapter", chapter);
    PrefStore::setInt("TotalPassChapter", chapter);
    InputFeed::reset();
    SceneManager& scenes = engine.service<SceneManager>();
    if (!setBuild(scenes, o)) return false;
    soak::Counts first, last, most;
    for (int i = 1; i <= o.loads; ++i) {
        Random::seed(1);
        std::string error;
        if (!scenes.loadNow(o.scene, error)) {
            std::fprintf(stderr, "reload_soak: chapter %d, load %d: %s\n", chapter, i,
                         error.c_str());
            return false;
        }
        engine.stepFrames(o.frames, 1.0 / 60.0);
        last = soak::Counts::of(engine);
        if (i == 1) {
            first = most = last;
            continue;
        }
        if (last.objectsAbove(first)) {
            std::printf(
                "chapter %d: load %d holds more than the first load:\n  first %s\n  now   %s\n",
                chapter, i, first.text().c_str(), last.text().c_str());
            return false;
        }
        most.heap = std::max(most.heap, last.heap);
    }
    // Containers keep some capacity; a leak grows with every load.
    const size_t slack = std::max<size_t>(256 * 1024, first.heap / 50);
    const bool heapHeld = last.heap <= first.heap + slack;
    std::printf(
        "chapter %d: %d loads, %d frames each\n  after the first: %s\n  after the last:  %s\n"
        "  most heap after a load: %zu (%s)\n",
        chapter, o.loads, o.frames, first.text().c_str(), last.text().c_str(), most.heap,
        heapHeld ? "held" : "GREW");
    return heapHeld;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: reload_soak [--loads N>=2] [--frames F] [--chapters 0,1,2] "
                             "[--scene NAME] [--build FILE]...\n");
        return 2;
    }
    registerAllTypes();
    ErrorCount errors;
    Log::addSink(&errors);
    bool ok = true;
    for (int chapter : o.chapters)
        ok = soakChapter(o, chapter) && ok;
    PrefStore::use(nullptr);
    std::printf("error lines: %d\n", errors.errors);
    Log::removeSink(&errors);
    return ok ? 0 : 1;
}
