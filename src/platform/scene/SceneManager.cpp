/*
 * Turns scene names and build indexes into loads, with the build list as the gate. loadScene
 * checks a request and stores its name; applyPending, which the engine runs through its scene load
 * hook, takes that name and hands it to loadNow, which reads the file through a SceneLoader. The
 * active name, navigation settings and environment are replaced after the loader has succeeded, so
 * a refused load leaves them describing the scene that is still there. A build list has to be set,
 * directly or by loadBuildFile, before a name can be loaded.
 */
#include "platform/scene/SceneManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/reflect/JsonText.h"
#include "platform/scene/ContentRoot.h"

namespace tether {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {
// The manager made last; the one made before it is kept in its m_previous.
SceneManager* g_instance = nullptr;
} // namespace

SceneManager::SceneManager(Engine& engine) : m_engine(engine), m_previous(g_instance) {
    g_instance = this;
    // The hook captures this, so the destructor has to take it back before the object goes.
    m_engine.setSceneLoadHook([this] { return applyPending(); });
}

SceneManager::~SceneManager() {
    m_engine.setSceneLoadHook({});
    if (g_instance == this) g_instance = m_previous;
}

SceneManager* SceneManager::instance() {
    return g_instance;
}

std::string SceneManager::defaultBuildFile() {
    return contentRoot() + "/build.json";
}

void SceneManager::setBuildList(std::vector<BuildEntry> entries) {
    m_build = std::move(entries);
}

bool SceneManager::isValidSceneName(std::string_view name) {
    // Names of 1 to 128 characters pass. Explicit ASCII ranges keep the answer independent of the
    // locale, and dots and slashes fall outside them: "Level 2-b" passes, "../x" and "a.b" do not.
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

int SceneManager::buildIndexOf(std::string_view name) const {
    // Exact, case-sensitive match. setBuildList takes its entries unchecked, so with a repeated
    // name the first entry wins.
    for (size_t i = 0; i < m_build.size(); ++i)
        if (m_build[i].name == name) return static_cast<int>(i);
    return -1;
}

int SceneManager::activeSceneIndex() const {
    // Looked up afresh by name, so the index follows a replaced build list and is -1 when the
    // active scene is not on it.
    return buildIndexOf(m_active);
}

bool SceneManager::loadBuildFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    if (!parseJsonText(text.str(), doc, error)) {
        error = path + ": " + error;
        return false;
    }
    auto fail = [&](const std::string& what) {
        error = path + ": " + what;
        return false;
    };
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        return fail("a build file needs \"scenes\": [{\"name\", \"file\"}, ...]");
    // Scene files are joined to the build file's folder: "scenes/a.json" listed in
    // content/build.json becomes content/scenes/a.json.
    const fs::path dir = fs::path(path).parent_path();
    // Collected aside and moved into m_build at the very end, so a failure in a later entry, layer
    // or tag leaves the old list in use.
    std::vector<BuildEntry> entries;
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const json& s = doc["scenes"][i];
        const std::string at = "scenes[" + std::to_string(i) + "]";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            !s.contains("file") || !s["file"].is_string())
            return fail(at + ": expected {\"name\": \"...\", \"file\": \"scenes/....json\"}");
        const std::string name = s["name"].get<std::string>();
        if (!isValidSceneName(name)) return fail(at + ": \"" + name + "\" is not a scene name");
        // The name is the lookup key, so a second entry with the same one could never be reached.
        for (auto& e : entries)
            if (e.name == name) return fail(at + ": scene \"" + name + "\" is listed twice");
        entries.push_back({name, (dir / s["file"].get<std::string>()).string()});
    }
    // Layers and tags are checked in full before any is applied.
    std::vector<std::pair<int, std::string>> layers;
    if (doc.contains("layers")) {
        if (!doc["layers"].is_object()) return fail("layers: expected {\"Name\": index, ...}");
        for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
            // The type is tested first, since get<int> throws on a string.
            if (!it.value().is_number_integer() || it.value().get<int>() < 0 ||
                it.value().get<int>() > 31)
                return fail("layers." + it.key() + ": expected an index from 0 to 31");
            layers.emplace_back(it.value().get<int>(), it.key());
        }
    }
    std::vector<std::string> tags;
    if (doc.contains("tags")) {
        if (!doc["tags"].is_array()) return fail("tags: expected a list of names");
        for (auto& t : doc["tags"]) {
            if (!t.is_string() || t.get<std::string>().empty())
                return fail("tags: expected a list of names");
            tags.push_back(t.get<std::string>());
        }
    }
    for (auto& [index, name] : layers)
        Layers::define(index, name);
    for (auto& t : tags)
        Layers::defineTag(t);
    m_build = std::move(entries);
    m_prefabsDir = (dir / "prefabs").string();
    return true;
}

bool SceneManager::checkName(std::string_view name, std::string& error) const {
    // Built with append: GCC 12 warns falsely on `"..." + std::string(...)`.
    if (!isValidSceneName(name)) {
        error.assign("\"").append(name).append("\" is not a scene name");
        return false;
    }
    if (buildIndexOf(name) < 0) {
        error.assign("Scene \"").append(name).append("\" is not in the build list");
        return false;
    }
    return true;
}

void SceneManager::loadScene(std::string_view name) {
    std::string error;
    if (!checkName(name, error)) {
        Log::error("Cannot load scene: " + error);
        return;
    }
    // One slot, not a queue: a later accepted request replaces this one, while a refused one has
    // returned above and leaves it in place. The name is copied because the caller's view may not
    // outlive the call.
    m_pending = std::string(name);
    m_hasPending = true;
}

void SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= m_build.size()) {
        Log::error("Cannot load scene: build index " + std::to_string(buildIndex) +
                   " is out of range (the build list has " + std::to_string(m_build.size()) +
                   " scenes)");
        return;
    }
    // Kept as a name, which loadNow looks up again: if the list is replaced in between, the load
    // follows the name and not the index.
    m_pending = m_build[static_cast<size_t>(buildIndex)].name;
    m_hasPending = true;
}

bool SceneManager::applyPending() {
    if (!m_hasPending) return false;
    // Cleared before loading, so a loadScene made while loadNow runs, such as from the m_onLoaded
    // callback, stays pending for the next call instead of being wiped.
    m_hasPending = false;
    const std::string name = std::move(m_pending);
    std::string error;
    if (loadNow(name, error)) return true;
    Log::error("Scene \"" + name + "\" was not loaded; the current scene stays");
    // loadNow puts a refused name in m_problems as well, so this list covers both kinds of failure
    // and error is not logged a second time.
    for (auto& p : m_problems)
        Log::error(p);
    return false;
}

// The navigation mesh is baked with the load when an agent is already about
// (enabled on an active object once the load's objects are created), not at
// its first path query: the bake of the whole building takes tens of
// milliseconds, a hitch in play. A scene whose agents all sleep does not pay
// for it at every load; the mesh of the scene before is dropped, so an agent
// woken later gets one baked for this scene.
void SceneManager::bakeNavigation() {
    NavMeshSystem* nav = m_engine.findService<NavMeshSystem>();
    if (m_engine.findObjectOfType<NavMeshAgent>()) {
        NavMeshSystem::of(m_engine).bake();
    } else if (nav) {
        nav->forgetMesh();
    }
}

bool SceneManager::loadNow(std::string_view name, std::string& error) {
    m_problems.clear();
    if (!checkName(name, error)) {
        m_problems.push_back(error);
        return false;
    }
    // The index cannot be -1 here, as checkName has just found the name.
    const BuildEntry& entry = m_build[static_cast<size_t>(buildIndexOf(name))];
    SceneLoader loader(m_engine, m_assets);
    if (!m_prefabsDir.empty()) loader.setPrefabsDir(m_prefabsDir);
    LoadedScene loaded;
    if (!loader.loadFile(entry.file, SceneLoadOptions{}, loaded, m_problems)) {
        error.clear();
        for (auto& p : m_problems)
            error += (error.empty() ? "" : "\n") + p;
        return false;
    }
    m_active = entry.name;
    m_navmesh = loaded.navmesh;
    m_environment = loaded.environment;
    // Runs once the new name and settings are stored and before the callback, so a listener finds
    // the navigation already dealt with.
    bakeNavigation();
    if (m_onLoaded) m_onLoaded(m_active);
    return true;
}

} // namespace tether
