#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/System.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/SceneLoader.h"

namespace tether {

class Engine;

/// Loads scenes by name or build index, only from the build list. A load
/// requested during a frame is applied at the start of the next one
/// (single-scene load: everything not kept across loads is destroyed first).
/// A scene with problems is not loaded: each problem is logged as an error
/// and the current scene stays. The game's one is the engine's service,
/// `engine.service<SceneManager>()`; tests may also make their own.
class SceneManager : public System {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager() override;
    /// The current engine's scene manager service, else the most recently
    /// made one still alive, or null.
    static SceneManager* instance();

    /// The build list: scene names in build order and the file of each.
    struct BuildEntry {
        std::string name;
        std::string file;
    };
    void setBuildList(std::vector<BuildEntry> entries);
    const std::vector<BuildEntry>& buildList() const { return m_build; }
    /// Reads a build file (content/build.json: scene names, layers and tags),
    /// applies its layers and tags, and makes its scenes the build list.
    bool loadBuildFile(const std::string& path, std::string& error);
    /// contentRoot() + "/build.json".
    static std::string defaultBuildFile();
    /// The prefabs folder beside the build file read last ("" before any:
    /// the loader's default).
    const std::string& prefabsDir() const { return m_prefabsDir; }
    /// Index of `name` in the build list, or -1.
    int buildIndexOf(std::string_view name) const;
    /// True for names that can be on a build list: no path characters.
    static bool isValidSceneName(std::string_view name);

    /// Requests a load for the next frame. A name not on the list is logged
    /// as an error and loads nothing.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    /// Loads at once (the runner's first scene, tests). False with a reason
    /// (every problem, one per line).
    bool loadNow(std::string_view name, std::string& error);
    /// Problems of the last load that failed, one located line each.
    const std::vector<std::string>& lastProblems() const { return m_problems; }

    const std::string& activeSceneName() const { return m_active; }
    int activeSceneIndex() const;
    /// The loaded scene's navigation settings.
    const NavmeshSettings& navmesh() const { return m_navmesh; }
    /// The loaded scene's ambient light and fog, for the window.
    const EnvironmentSettings& environment() const { return m_environment; }
    AssetStore& assets() { return m_assets; }

    /// Called after each load with the scene's name (the trace's `scene` line).
    void onLoaded(std::function<void(const std::string&)> callback) {
        m_onLoaded = std::move(callback);
    }

  private:
    void bakeNavigation();
    bool applyPending();
    bool checkName(std::string_view name, std::string& error) const;
    Engine& m_engine;
    AssetStore m_assets;
    std::vector<BuildEntry> m_build;
    std::string m_prefabsDir;
    std::string m_active;
    std::string m_pending;
    bool m_hasPending = false;
    std::vector<std::string> m_problems;
    NavmeshSettings m_navmesh;
    EnvironmentSettings m_environment;
    std::function<void(const std::string&)> m_onLoaded;
    SceneManager* m_previous = nullptr;
};

} // namespace tether
