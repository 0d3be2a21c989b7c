#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/System.h"

namespace tether {

class Engine;

/// Loads scenes by name or build index, only from the build list. A load
/// requested during a frame is applied at the start of the next one
/// (single-scene load: everything not kept across loads is destroyed first).
class SceneManager : public System {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager() override;
    static SceneManager* instance();

    /// The build list: scene names in build order and the file of each.
    struct BuildEntry {
        std::string name;
        std::string file;
    };
    void setBuildList(std::vector<BuildEntry> entries);
    const std::vector<BuildEntry>& buildList() const { return m_build; }
    /// Reads content/build.json (scene names, layers and tags).
    bool loadBuildFile(const std::string& path, std::string& error);

    /// Requests a load for the next frame. A name not on the list is logged
    /// as an error and loads nothing.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    /// Loads at once (the runner's first scene, tests). False with a reason.
    bool loadNow(std::string_view name, std::string& error);

    const std::string& activeSceneName() const { return m_active; }
    int activeSceneIndex() const;
    /// Called after each load with the scene's name (the trace's `scene` line).
    void onLoaded(std::function<void(const std::string&)> callback) {
        m_onLoaded = std::move(callback);
    }

  private:
    bool applyPending();
    Engine& m_engine;
    std::vector<BuildEntry> m_build;
    std::string m_active;
    std::string m_pending;
    bool m_hasPending = false;
    std::function<void(const std::string&)> m_onLoaded;
};

} // namespace tether
