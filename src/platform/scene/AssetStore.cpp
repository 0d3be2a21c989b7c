/*
 * Builds data assets from JSON definitions and finds them again by name, both those of one scene
 * and those kept one per file. A shared lookup goes from findShared through loadSharedFile to
 * build and readAssetFields, and the resolver used while reading fields calls back into
 * findShared, so one asset can pull in others. m_owned keeps built assets until the store ends,
 * even those that failed, while m_shared and m_local are lookup tables of plain pointers.
 * Scene-local assets need createLocal and then commitLocal before findLocal can see them.
 */
#include "platform/scene/AssetStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/reflect/JsonText.h"
#include "platform/reflect/ValueCodec.h"
#include "platform/scene/ContentRoot.h"

namespace tether {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

AssetStore* g_current = nullptr;

// Shared asset files may name other shared assets, never scene objects.
class SharedResolver : public ValueResolver {
  public:
    SharedResolver(AssetStore& store, std::vector<std::string>& problems)
        : m_store(store), m_problems(problems) {}
    GameObject* findObject(std::string_view) override { return nullptr; }
    DataAsset* findAsset(std::string_view name) override {
        return m_store.findShared(name, m_problems);
    }

  private:
    AssetStore& m_store;
    std::vector<std::string>& m_problems;
};

} // namespace

// The store that was current until now is remembered in m_previous, so current() can return to it
// when this one ends.
AssetStore::AssetStore(std::string assetsDir)
    : m_dir(assetsDir.empty() ? contentRoot() + "/assets" : std::move(assetsDir)),
      m_previous(g_current) {
    g_current = this;
}

AssetStore::~AssetStore() {
    if (g_current == this) g_current = m_previous;
}

AssetStore* AssetStore::current() {
    return g_current;
}

bool AssetStore::isValidName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/')
        return false;
    // The loop runs one step past the last character so that the final part is checked like the
    // others. For "Item/Key1" the part "Item" is checked at i = 4 and "Key1" at i = 9; "a//b" is
    // refused at i = 2, where the part is empty.
    size_t partStart = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            const std::string_view part = name.substr(partStart, i - partStart);
            if (part.empty() || part == "." || part == ".." || part.front() == '.') return false;
            partStart = i + 1;
            continue;
        }
        const char c = name[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ' ' || c == '.';
        if (!ok) return false;
    }
    return true;
}

DataAsset* AssetStore::find(std::string_view name) {
    // A scene-local asset hides a shared one of the same name.
    if (DataAsset* a = findLocal(m_activeScene, name)) return a;
    std::vector<std::string> problems;
    DataAsset* a = findShared(name, problems);
    for (auto& p : problems)
        Log::error(p);
    return a;
}

DataAsset* AssetStore::findLocal(std::string_view sceneKey, std::string_view name) const {
    auto it = m_local.find(std::make_pair(std::string(sceneKey), std::string(name)));
    return it == m_local.end() ? nullptr : it->second;
}

DataAsset* AssetStore::findShared(std::string_view name, std::vector<std::string>& problems) {
    if (auto it = m_shared.find(name); it != m_shared.end()) return it->second;
    // A file that failed once is not read again, so its problems are reported by the first lookup
    // only.
    if (m_sharedFailed.count(name)) return nullptr;
    if (!isValidName(name)) return nullptr; // never a path outside the assets folder
    const std::string key(name);
    // A missing file adds no problem and is not entered in m_sharedFailed, so one added later is
    // found by the next lookup.
    if (!fs::exists(fs::path(m_dir) / (key + ".json"))) return nullptr;
    const size_t before = problems.size();
    const bool loaded = loadSharedFile(key, problems);
    // Names and texts from the file may hold line breaks: one line per problem.
    for (size_t i = before; i < problems.size(); ++i)
        problems[i] = oneLine(problems[i]);
    return loaded ? m_shared.find(name)->second : nullptr;
}

bool AssetStore::loadSharedFile(const std::string& name, std::vector<std::string>& problems) {
    const std::string file = (fs::path(m_dir) / (name + ".json")).string();
    auto fail = [&](const std::string& what) {
        problems.push_back(file + ": " + what);
        m_sharedFailed[name] = true;
        return false;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    json def;
    std::string error;
    if (!parseJsonText(text.str(), def, error)) return fail(error);
    // Counted before build, which can return an asset and still have added a problem, as for an
    // unknown key. Any growth by the end, including problems from another asset read on the way,
    // makes this load fail.
    const size_t before = problems.size();
    const std::string where = file + ": asset " + name;
    DataAsset* asset = build(def, name, where, problems);
    if (!asset) {
        m_sharedFailed[name] = true;
        return false;
    }
    // Entered before its fields are read, so assets that name each other
    // resolve; taken out again when something is wrong with it.
    m_shared[name] = asset;
    SharedResolver resolver(*this, problems);
    readAssetFields(*asset, def, where, resolver, problems);
    if (problems.size() != before) {
        // Only the lookup entry goes. The asset stays in m_owned, so a pointer that another asset
        // took during the read remains valid.
        m_shared.erase(name);
        m_sharedFailed[name] = true;
        return false;
    }
    return true;
}

DataAsset* AssetStore::build(const json& def, const std::string& name, const std::string& where,
                             std::vector<std::string>& problems) {
    if (!def.is_object()) {
        problems.push_back(where + ": an asset is an object {\"type\", \"fields\"}");
        return nullptr;
    }
    for (auto it = def.begin(); it != def.end(); ++it)
        if (it.key() != "type" && it.key() != "fields")
            problems.push_back(where + ": unknown key \"" + it.key() + "\"");
    if (!def.contains("type") || !def["type"].is_string()) {
        problems.push_back(where + ": an asset needs a \"type\" name");
        return nullptr;
    }
    const std::string typeName = def["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::global().find(typeName);
    if (!type) {
        problems.push_back(where + ": unknown type \"" + typeName + "\"");
        return nullptr;
    }
    if (type->kind != TypeKind::DataAsset) {
        problems.push_back(where + ": type \"" + typeName + "\" is not a data asset");
        return nullptr;
    }
    if (type->isAbstract()) {
        problems.push_back(where + ": type \"" + typeName + "\" is abstract");
        return nullptr;
    }
    // Held as an Object until the cast has succeeded, so an object of the wrong class is destroyed
    // on return. After that, ownership passes to m_owned.
    std::unique_ptr<Object> made;
    try {
        made = type->create();
    } catch (const std::exception& e) {
        problems.push_back(where + ": making a " + typeName + " failed: " + e.what());
        return nullptr;
    }
    auto* asset = dynamic_cast<DataAsset*>(made.get());
    if (!asset) {
        problems.push_back(where + ": type \"" + typeName + "\" did not make a data asset");
        return nullptr;
    }
    made.release();
    asset->setAssetName(name);
    m_owned.emplace_back(asset);
    return asset;
}

void AssetStore::readAssetFields(DataAsset& asset, const json& def, const std::string& where,
                                 ValueResolver& resolver, std::vector<std::string>& problems) {
    if (!def.is_object() || !def.contains("fields")) return;
    const TypeInfo* type = TypeRegistry::global().typeOf(asset);
    if (!type) return;
    ValueErrors errors;
    readFields(*type, instancePointer(&asset), def["fields"], resolver, where + ": " + type->name,
               errors);
    for (auto& m : errors.messages)
        problems.push_back(m);
    // The asset's own check of its values (a clip's file inside content/).
    for (const TypeInfo* t = type; t; t = t->base) {
        // Goes from the type towards its bases and runs the first check found; the break keeps the
        // checks of further bases from running.
        if (!t->validate) continue;
        // What the check logs is its result: each captured line becomes a problem, and no line
        // means the values passed.
        LogCapture capture;
        t->validate(asset);
        for (auto& line : capture.lines)
            problems.push_back(where + ": " + line.text);
        break;
    }
}

// Goes through build with a definition that has only a type, so an abstract or failing type gives
// null here too, without a message. The fields are left for the caller to fill.
DataAsset* AssetStore::createLocal(const TypeInfo& type, std::string name) {
    std::vector<std::string> ignored;
    json def = {{"type", type.name}};
    return build(def, name, name, ignored);
}

// Committing the same scene and name again replaces the pointer; the earlier asset stays alive in
// m_owned.
void AssetStore::commitLocal(const std::string& sceneKey, DataAsset* asset) {
    m_local[std::make_pair(sceneKey, asset->assetName())] = asset;
}

std::vector<std::pair<std::string, DataAsset*>> AssetStore::placedAssets() const {
    std::vector<std::pair<std::string, DataAsset*>> out;
    // Failed shared files are absent because loadSharedFile erases their entries.
    for (auto& [name, asset] : m_shared)
        out.emplace_back((fs::path(m_dir) / (name + ".json")).string() + ": asset " + name, asset);
    for (auto& [key, asset] : m_local)
        out.emplace_back(key.first + ": asset " + key.second, asset);
    return out;
}

std::vector<std::string> AssetStore::sharedNames() const {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(m_dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(m_dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // Item/Key1.json under the folder becomes "Item/Key1", with '/' on every platform through
        // generic_string, which is the form findShared takes.
        fs::path rel = fs::relative(it->path(), m_dir, ec);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace tether
