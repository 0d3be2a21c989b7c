#pragma once
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/gfx/Environment.h"

namespace tether {

class AssetStore;
class DataAsset;
class Engine;
class GameObject;

/// The scene's navigation settings ("navmesh"), for the navigation service.
struct NavmeshSettings {
    bool present = false;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
};

struct SceneLoadOptions {
    /// Run creation of the new objects (false: build, check and throw away,
    /// as `tether check` does).
    bool activate = true;
    /// Destroy the current scene's objects (all not kept across loads) once
    /// the new scene has been built without problems.
    bool replaceCurrent = true;
};

struct LoadedScene {
    std::string file;
    std::string key;  // identifies the file for its scene-local assets
    std::string name; // the file's "scene", if any
    std::vector<GameObject*> roots;
    NavmeshSettings navmesh;
    /// The scene's own assets read by this load, each with its place
    /// ("file: asset Name"), kept even when a check builds nothing.
    std::vector<std::pair<std::string, DataAsset*>> assets;
    EnvironmentSettings environment;
};

/// Reads scene data (docs/scene-format.md) into the engine. All or nothing: a
/// scene with any problem builds nothing and leaves the current scene as it
/// was; every problem is reported as "file: /Object/Path: Type.field: what".
///
/// Order: every object and component is built first with creation held back,
/// then fields are read (so references to any object of the scene resolve),
/// then creation runs in hierarchy order. Prefab instances are expanded
/// into plain objects before anything is built (PrefabExpander).
///
/// Scene text (loadText, loadFile) is built a top-level object at a time as
/// it is parsed, reading each component's fields that name no other object
/// or asset at once and keeping only the others for later; the whole
/// document never exists, so a big scene is built from data still in the
/// cache. What loads and every problem, in its order, are as above.
class SceneLoader {
  public:
    /// Prefabs are read from contentRoot() + "/prefabs" unless set.
    SceneLoader(Engine& engine, AssetStore& assets);
    void setPrefabsDir(std::string dir) { m_prefabsDir = std::move(dir); }
    const std::string& prefabsDir() const { return m_prefabsDir; }

    bool loadFile(const std::string& file, const SceneLoadOptions& options, LoadedScene& out,
                  std::vector<std::string>& problems);
    /// `label` names the document in problems; `key` tells its scene-local
    /// assets apart from other scenes' (the file path, normally).
    bool loadText(const std::string& text, const std::string& label, const std::string& key,
                  const SceneLoadOptions& options, LoadedScene& out,
                  std::vector<std::string>& problems);
    bool loadJson(const nlohmann::json& doc, const std::string& label, const std::string& key,
                  const SceneLoadOptions& options, LoadedScene& out,
                  std::vector<std::string>& problems);
    /// Checks the prefab `name` on its own, as `tether check` does: built as
    /// the only object of an empty scene and thrown away. References to
    /// scene paths are not checked (only a scene holding it can tell).
    bool checkPrefab(const std::string& name, std::vector<std::string>& problems);

  private:
    bool load(const nlohmann::json& doc, const std::string& label, const std::string& key,
              const SceneLoadOptions& options, LoadedScene& out, std::vector<std::string>& problems,
              const std::string* prefabAlone, bool docIsOurs = false);

    Engine& m_engine;
    AssetStore& m_assets;
    std::string m_prefabsDir;
};

} // namespace tether
