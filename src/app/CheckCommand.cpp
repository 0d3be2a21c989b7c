#include <cstdio>
#include <filesystem>

#include "app/Commands.h"
#include "platform/core/Engine.h"
#include "platform/reflect/JsonText.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

namespace tether::app {

namespace {

struct Target {
    std::string label; // what the user named
    std::string file;  // empty when it names nothing
};

bool looksLikeFile(const std::string& arg) {
    return arg.find('/') != std::string::npos || arg.find('\\') != std::string::npos ||
           (arg.size() > 5 && arg.compare(arg.size() - 5, 5, ".json") == 0);
}

} // namespace

// Each scene is built in a scratch engine without running any component,
// then thrown away; every problem of every scene is printed, one per line.
int checkScenes(const std::vector<std::string>& scenes) {
    Engine engine;
    SceneManager manager(engine);
    std::vector<std::string> problems;

    std::string error;
    const bool haveBuild = manager.loadBuildFile(SceneManager::defaultBuildFile(), error);
    if (!haveBuild) problems.push_back(error);

    std::vector<Target> targets;
    if (scenes.empty()) {
        for (auto& e : manager.buildList())
            targets.push_back({e.name, e.file});
    } else {
        for (auto& s : scenes) {
            if (const int i = manager.buildIndexOf(s); i >= 0 && !looksLikeFile(s))
                targets.push_back({s, manager.buildList()[static_cast<size_t>(i)].file});
            else if (looksLikeFile(s) || std::filesystem::exists(s))
                targets.push_back({s, s});
            else
                problems.push_back(s + ": not a scene file nor a scene of the build list");
        }
    }

    size_t checked = 0;
    for (auto& t : targets) {
        AssetStore store; // fresh per scene, so each reports its own asset problems
        SceneLoader loader(engine, store);
        LoadedScene loaded;
        SceneLoadOptions options;
        options.activate = false;
        options.replaceCurrent = false;
        loader.loadFile(t.file, options, loaded, problems);
        ++checked;
    }
    // With no scene named, the shared asset files are checked as well.
    if (scenes.empty()) {
        AssetStore store;
        for (auto& name : store.sharedNames()) {
            if (!AssetStore::isValidName(name)) {
                problems.push_back(store.assetsDir() + "/" + name + ".json: \"" + name +
                                   "\" is not a usable asset name");
                continue;
            }
            store.findShared(name, problems);
        }
    }

    for (auto& p : problems)
        std::printf("%s\n", oneLine(p).c_str());
    std::fflush(stdout);
    if (problems.empty())
        std::fprintf(stderr, "tether check: %zu scene(s), no problems\n", checked);
    else
        std::fprintf(stderr, "tether check: %zu problem(s) in %zu scene(s)\n", problems.size(),
                     checked);
    return problems.empty() ? 0 : 1;
}

} // namespace tether::app
