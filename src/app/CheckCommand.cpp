#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "app/Commands.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipFile.h"
#include "platform/core/Engine.h"
#include "platform/gfx/ImageFile.h"
#include "platform/gfx/RenderAssets.h"
#include "platform/reflect/JsonText.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/ContentRoot.h"
#include "platform/scene/PrefabLibrary.h"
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

// A clip's length that differs from its file's by more than this is a
// problem: headless runs time sounds by the length, the window by the file.
constexpr double kClipLengthSlack = 0.01; // seconds

std::string secondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}

// The files clips and sprites name: each must be there and readable. Assets
// named by several scenes are reported once.
void checkAssetFiles(const std::vector<std::pair<std::string, DataAsset*>>& assets,
                     std::set<std::string>& seen, std::vector<std::string>& problems) {
    for (auto& [where, asset] : assets) {
        std::string problem;
        if (auto* clip = dynamic_cast<const AudioClip*>(asset)) {
            if (clip->file.empty() || !isContentPath(clip->file)) continue;
            ClipFileInfo info;
            std::string error;
            if (!readClipFileInfo(contentFile(clip->file), info, error))
                problem = where + ": AudioClip.file: \"" + clip->file + "\" " + error;
            else if (std::fabs(info.seconds - clip->length) > kClipLengthSlack)
                problem = where + ": AudioClip.length: " + secondsText(clip->length) +
                          " s, but \"" + clip->file + "\" lasts " + secondsText(info.seconds) +
                          " s";
        } else if (auto* sprite = dynamic_cast<const Sprite*>(asset)) {
            if (sprite->file.empty() || !isContentPath(sprite->file)) continue;
            int w = 0, h = 0;
            std::string error;
            if (!readPngSize(contentFile(sprite->file), w, h, error))
                problem = where + ": Sprite.file: \"" + sprite->file + "\" " + error;
        }
        if (!problem.empty() && seen.insert(problem).second) problems.push_back(problem);
    }
}

// The prefab a file under the prefabs folder holds ("Door/Locked"), or
// empty for any other file.
std::string prefabNameOf(const std::string& file, const std::string& prefabsDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path = fs::weakly_canonical(file, ec);
    const fs::path dir = fs::weakly_canonical(prefabsDir, ec);
    if (ec || path.extension() != ".json") return {};
    const fs::path rel = path.lexically_relative(dir);
    if (rel.empty() || *rel.begin() == "..") return {};
    return rel.parent_path().empty() ? rel.stem().string()
                                     : (rel.parent_path() / rel.stem()).generic_string();
}

} // namespace

// Each scene is built in a scratch engine without running any component,
// then thrown away; every problem of every scene is printed, one per line.
// Prefab instances are checked where they are placed; with no scene named,
// every prefab file is also checked on its own, as is a prefab file named.
int checkScenes(const std::vector<std::string>& scenes) {
    Engine engine;
    SceneManager manager(engine);
    std::vector<std::string> problems;

    std::string error;
    const bool haveBuild = manager.loadBuildFile(SceneManager::defaultBuildFile(), error);
    if (!haveBuild) problems.push_back(error);

    AssetStore prefabAssets;
    SceneLoader prefabLoader(engine, prefabAssets);
    if (!manager.prefabsDir().empty()) prefabLoader.setPrefabsDir(manager.prefabsDir());
    std::vector<std::string> prefabTargets;
    std::vector<Target> targets;
    if (scenes.empty()) {
        for (auto& e : manager.buildList())
            targets.push_back({e.name, e.file});
    } else {
        for (auto& s : scenes) {
            if (const int i = manager.buildIndexOf(s); i >= 0 && !looksLikeFile(s))
                targets.push_back({s, manager.buildList()[static_cast<size_t>(i)].file});
            else if (std::string name = prefabNameOf(s, prefabLoader.prefabsDir());
                     !name.empty() && looksLikeFile(s))
                prefabTargets.push_back(name);
            else if (looksLikeFile(s) || std::filesystem::exists(s))
                targets.push_back({s, s});
            else
                problems.push_back(s + ": not a scene file nor a scene of the build list");
        }
    }

    size_t checked = 0;
    std::set<std::string> fileProblems;
    for (auto& t : targets) {
        AssetStore store; // fresh per scene, so each reports its own asset problems
        SceneLoader loader(engine, store);
        if (!manager.prefabsDir().empty()) loader.setPrefabsDir(manager.prefabsDir());
        LoadedScene loaded;
        SceneLoadOptions options;
        options.activate = false;
        options.replaceCurrent = false;
        loader.loadFile(t.file, options, loaded, problems);
        checkAssetFiles(loaded.assets, fileProblems, problems);
        checkAssetFiles(store.placedAssets(), fileProblems, problems);
        ++checked;
    }
    // With no scene named, the prefabs and shared asset files are checked as well.
    if (scenes.empty()) prefabTargets = PrefabLibrary(prefabLoader.prefabsDir()).names();
    for (auto& name : prefabTargets)
        prefabLoader.checkPrefab(name, problems);
    const size_t prefabs = prefabTargets.size();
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
        checkAssetFiles(store.placedAssets(), fileProblems, problems);
    }

    for (auto& p : problems)
        std::printf("%s\n", oneLine(p).c_str());
    std::fflush(stdout);
    if (problems.empty())
        std::fprintf(stderr, "tether check: %zu scene(s), %zu prefab(s), no problems\n", checked,
                     prefabs);
    else
        std::fprintf(stderr, "tether check: %zu problem(s) in %zu scene(s), %zu prefab(s)\n",
                     problems.size(), checked, prefabs);
    return problems.empty() ? 0 : 1;
}

} // namespace tether::app
