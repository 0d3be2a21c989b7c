#include "platform/scene/SceneLoader.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/reflect/JsonText.h"
#include "platform/reflect/ValueCodec.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/ContentRoot.h"
#include "platform/scene/PrefabExpander.h"
#include "platform/scene/PrefabLibrary.h"

namespace tether {

using json = nlohmann::json;

namespace {

constexpr int kMaxDepth = 200;

struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

/// The paths of a scene's new objects: all paths in one text, in build order,
/// and an open-addressed table of {hash, place} sized from the object count.
/// A lookup touches one table slot and one stretch of text, where a node map
/// touched a bucket, a node and a key of its own, scattered over a big heap;
/// nothing is allocated per object. The first object built at a path keeps it.
class PathIndex {
  public:
    void reserve(size_t n) { rehash(capacityFor(n)); }

    void add(std::string_view path, GameObject* o) {
        if ((m_used + 1) * 2 > m_slots.size()) rehash(capacityFor(m_used + 1));
        const uint64_t h = hashOf(path);
        size_t i = h & (m_slots.size() - 1);
        for (; m_slots[i].object; i = (i + 1) & (m_slots.size() - 1))
            if (m_slots[i].hash == h && text(m_slots[i]) == path) return;
        m_slots[i] = {h, m_text.size(), path.size(), o};
        m_text.append(path);
        ++m_used;
    }

    GameObject* find(std::string_view path) const {
        if (m_slots.empty()) return nullptr;
        const uint64_t h = hashOf(path);
        for (size_t i = h & (m_slots.size() - 1); m_slots[i].object;
             i = (i + 1) & (m_slots.size() - 1))
            if (m_slots[i].hash == h && text(m_slots[i]) == path) return m_slots[i].object;
        return nullptr;
    }

  private:
    struct Slot {
        uint64_t hash = 0;
        size_t offset = 0;
        size_t length = 0;
        GameObject* object = nullptr;
    };
    static uint64_t hashOf(std::string_view s) { return std::hash<std::string_view>{}(s); }
    static size_t capacityFor(size_t n) {
        size_t c = 16;
        while (c < n * 2)
            c *= 2;
        return c;
    }
    std::string_view text(const Slot& s) const {
        return std::string_view(m_text).substr(s.offset, s.length);
    }
    void rehash(size_t capacity) {
        if (capacity <= m_slots.size()) return;
        std::vector<Slot> old(capacity);
        old.swap(m_slots);
        for (const Slot& s : old)
            if (s.object) {
                size_t i = s.hash & (capacity - 1);
                while (m_slots[i].object)
                    i = (i + 1) & (capacity - 1);
                m_slots[i] = s;
            }
    }

    std::vector<Slot> m_slots;
    std::string m_text;
    size_t m_used = 0;
};

/// Where problems are placed: "file" then the object's path; inside an
/// instance "file: /Level/Door3 (prefab Door/Locked, .../Door/Locked.json)"
/// then the path from the instance on ("/Door3/Key"), so `base` is "/Level".
struct ProblemPlace {
    std::string label;
    std::string base;
    std::string_view within(std::string_view path) const {
        return path.substr(0, base.size()) == base ? path.substr(base.size()) : path;
    }
};

/// A component built from scene data, waiting for its fields.
struct PendingComponent {
    Component* component;
    const TypeInfo* type;
    const json* entry;
    std::string where; // "file: /Path: Type"
    const ProblemPlace* place;
};

struct PendingAsset {
    DataAsset* asset;
    const json* def;
    std::string where;
};

size_t countObjects(const json& list, int depth = 0) {
    if (!list.is_array() || depth > kMaxDepth) return 0;
    size_t n = list.size();
    for (auto& o : list)
        if (o.is_object() && o.contains("children")) n += countObjects(o["children"], depth + 1);
    return n;
}

// Names from the file end up in problems: each problem stays one line.
struct OneLineProblems {
    std::vector<std::string>& problems;
    size_t from;
    ~OneLineProblems() {
        for (size_t i = from; i < problems.size(); ++i) {
            PrefabExpander::stripAnchors(problems[i]);
            problems[i] = oneLine(problems[i]);
        }
    }
};

// A number a float holds: 1e300 would turn into infinity.
bool isFiniteNumber(const json& j) {
    return j.is_number() && std::isfinite(j.get<double>()) &&
           std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}

bool readVec3(const json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i)
        if (!isFiniteNumber(j[i])) return false;
    out = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    return true;
}

/// Makes every event of a value present, through records and lists of records.
void presentEvents(const TypeInfo& type, void* instance);

void presentValue(const ValueType& t, void* addr) {
    switch (t.kind) {
    case ValueKind::Event:
        static_cast<SceneEvent*>(addr)->create();
        break;
    case ValueKind::Record:
        if (const TypeInfo* rt = t.target()) presentEvents(*rt, addr);
        break;
    case ValueKind::List:
        if (t.element->kind == ValueKind::Record || t.element->kind == ValueKind::Event ||
            t.element->kind == ValueKind::List)
            for (size_t i = 0, n = t.listSize(addr); i < n; ++i)
                presentValue(*t.element, t.listAt(addr, i));
        break;
    default:
        break;
    }
}

void presentEvents(const TypeInfo& type, void* instance) {
    for (const FieldInfo* f : type.allFields())
        if (!f->isProperty()) presentValue(f->type, f->address(instance));
}

/// Resolves references while a scene loads: paths inside the new scene (an
/// index built as objects are made, so each lookup is one hash probe), then
/// objects kept across loads; assets of this scene, then shared ones.
class LoadResolver : public ValueResolver {
  public:
    LoadResolver(Engine& engine, AssetStore& store, std::vector<std::string>& problems)
        : m_engine(engine), m_store(store), m_problems(problems) {}

    void addObject(std::string_view path, GameObject* o) { m_objects.add(path, o); }
    void reserveObjects(size_t n) { m_objects.reserve(n); }
    void addAsset(const std::string& name, DataAsset* a) { m_assets.emplace(name, a); }
    void addInstanceRoot(size_t instance, GameObject* root) {
        if (instance >= m_instanceRoots.size()) m_instanceRoots.resize(instance + 1);
        m_instanceRoots[instance] = root;
    }
    /// While reading asset fields: assets cannot hold scene objects.
    void setObjectsAllowed(bool allowed) { m_objectsAllowed = allowed; }

    GameObject* findObject(std::string_view path) override {
        if (!m_objectsAllowed) return nullptr;
        std::string_view inside;
        size_t instance = 0;
        if (PrefabExpander::splitAnchored(path, inside, instance))
            return findInInstance(inside, instance);
        if (GameObject* o = m_objects.find(path)) return o;
        return findKept(path);
    }
    DataAsset* findAsset(std::string_view name) override {
        if (auto it = m_assets.find(name); it != m_assets.end()) return it->second;
        return m_store.findShared(name, m_problems);
    }

  private:
    // A reference written inside a prefab: a path below that instance's root.
    GameObject* findInInstance(std::string_view inside, size_t instance) const {
        GameObject* root = instance < m_instanceRoots.size() ? m_instanceRoots[instance] : nullptr;
        if (!root) return nullptr;
        if (inside == ".") return root;
        if (inside.empty() || inside.front() == '/') return nullptr;
        return below(*root, inside);
    }
    GameObject* findKept(std::string_view path) const {
        if (path.size() < 2 || path.front() != '/') return nullptr;
        path.remove_prefix(1);
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
        for (GameObject* root : m_engine.roots())
            if (root->keptAcrossLoads() && !root->destroyQueued() && root->name() == first)
                if (GameObject* g = below(*root, rest)) return g;
        return nullptr;
    }
    static GameObject* below(GameObject& o, std::string_view rest) {
        if (rest.empty()) return &o;
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        const std::string_view tail = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
        if (slash != std::string_view::npos && tail.empty()) return nullptr;
        for (Transform* t : o.transform().children())
            if (t->gameObject().name() == name && !t->gameObject().destroyQueued())
                if (GameObject* g = below(t->gameObject(), tail)) return g;
        return nullptr;
    }

    Engine& m_engine;
    AssetStore& m_store;
    std::vector<std::string>& m_problems;
    PathIndex m_objects;
    std::unordered_map<std::string, DataAsset*, PathHash, std::equal_to<>> m_assets;
    std::vector<GameObject*> m_instanceRoots;
    bool m_objectsAllowed = true;
};

class Builder {
  public:
    Builder(Engine& engine, const std::string& label, LoadResolver& resolver,
            const std::vector<PrefabExpander::Instance>& instances,
            std::vector<std::string>& problems)
        : m_engine(engine), m_scene(label), m_places{{label, {}}}, m_place(&m_places.front()),
          m_resolver(resolver), m_instances(instances), m_problems(problems) {}

    void problem(const std::string& where, const std::string& what) {
        m_problems.push_back(m_place->label + ": ");
        m_problems.back().append(m_place->within(where)).append(": ").append(what);
    }

    void buildObjects(const json& list, Transform* parent, const std::string& parentPath, int depth,
                      std::vector<GameObject*>* roots) {
        if (!list.is_array()) {
            problem(parentPath.empty() ? "objects" : parentPath + ": children",
                    "expected a list of objects");
            return;
        }
        if (depth > kMaxDepth) {
            problem(parentPath,
                    "children nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            GameObject* o = buildObject(list[i], parent, parentPath, i, depth);
            if (o && roots) roots->push_back(o);
        }
    }

    std::vector<PendingComponent> components;

  private:
    // The instances an expanded object is the root of, when its marks are
    // the expander's; null otherwise.
    const json* instanceMarks(const json& j) const {
        if (!j.is_object()) return nullptr;
        const auto it = j.find(PrefabExpander::kInstanceKey);
        if (it == j.end() || !it->is_array() || it->empty()) return nullptr;
        for (const json& n : *it)
            if (!n.is_number_integer() || n.get<int64_t>() < 0 ||
                n.get<uint64_t>() >= m_instances.size())
                return nullptr;
        return &*it;
    }

    GameObject* buildObject(const json& j, Transform* parent, const std::string& parentPath,
                            size_t index, int depth) {
        const json* marks = instanceMarks(j);
        if (!marks) return buildPlainObject(j, parent, parentPath, index, depth, nullptr);
        // The innermost instance names the prefab file the object comes from.
        const PrefabExpander::Instance& inst = m_instances[(*marks)[0].get<size_t>()];
        const ProblemPlace* outer = m_place;
        const std::string outerScene = m_scene;
        if (inst.standaloneRoot) {
            // A prefab checked on its own stands for the scene.
            m_scene = inst.file;
            m_places.push_back({inst.file, parentPath});
        } else {
            const auto n = j.find("name");
            const std::string name = n != j.end() && n->is_string()
                                         ? n->get<std::string>()
                                         : "[" + std::to_string(index) + "]";
            m_places.push_back({m_scene + ": " + parentPath + "/" + name + " (prefab " +
                                    inst.prefab + ", " + inst.file + ")",
                                parentPath});
        }
        m_place = &m_places.back();
        GameObject* o = buildPlainObject(j, parent, parentPath, index, depth, marks);
        m_place = outer;
        m_scene = outerScene;
        return o;
    }

    GameObject* buildPlainObject(const json& j, Transform* parent, const std::string& parentPath,
                                 size_t index, int depth, const json* marks) {
        auto anon = [&] { return parentPath + "/[" + std::to_string(index) + "]"; };
        if (!j.is_object()) {
            problem(anon(), "an object must be a JSON object");
            return nullptr;
        }
        const auto nameIt = j.find("name");
        if (nameIt == j.end() || !nameIt->is_string() ||
            nameIt->get_ref<const std::string&>().empty()) {
            problem(anon(), "an object needs a non-empty \"name\"");
            return nullptr;
        }
        const std::string& name = nameIt->get_ref<const std::string&>();
        const std::string path = parentPath + "/" + name;
        if (name.find('/') != std::string::npos) {
            problem(path, "an object name cannot contain '/'");
            return nullptr;
        }
        if (oneLine(name) != name) {
            problem(path, "an object name cannot contain line breaks or other control characters");
            return nullptr;
        }
        GameObject& o = m_engine.createObject(name, parent);
        m_resolver.addObject(path, &o);
        if (marks)
            for (const json& n : *marks)
                m_resolver.addInstanceRoot(n.get<size_t>(), &o);

        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            if (key == "name" || key == "components" || key == "children") continue;
            if (marks && key == PrefabExpander::kInstanceKey) continue;
            if (key == "tag") {
                if (!v.is_string())
                    problem(path, "tag: expected a string");
                else if (!Layers::isTag(v.get<std::string>()))
                    problem(path, "tag: unknown tag \"" + v.get<std::string>() + "\"");
                else
                    o.setTag(v.get<std::string>());
            } else if (key == "layer") {
                const int layer = v.is_string() ? Layers::nameToLayer(v.get<std::string>()) : -1;
                if (!v.is_string())
                    problem(path, "layer: expected a layer name");
                else if (layer < 0)
                    problem(path, "layer: unknown layer \"" + v.get<std::string>() + "\"");
                else
                    o.setLayer(layer);
            } else if (key == "active") {
                if (!v.is_boolean())
                    problem(path, "active: expected a boolean");
                else if (!v.get<bool>())
                    o.setActive(false);
            } else if (key == "position" || key == "rotation" || key == "scale") {
                Vec3 value;
                if (!readVec3(v, value)) {
                    problem(path, key + ": expected [x, y, z] of single-precision numbers");
                    continue;
                }
                if (key == "position")
                    o.transform().setLocalPosition(value);
                else if (key == "rotation")
                    o.transform().setLocalEulerAngles(value);
                else
                    o.transform().setLocalScale(value);
            } else {
                problem(path, "unknown key \"" + key + "\"");
            }
        }

        if (j.contains("components")) {
            const json& list = j["components"];
            if (!list.is_array())
                problem(path, "components: expected a list");
            else
                for (size_t i = 0; i < list.size(); ++i)
                    buildComponent(o, path, list[i], i);
        }
        if (j.contains("children"))
            buildObjects(j["children"], &o.transform(), path, depth + 1, nullptr);
        return &o;
    }

    void buildComponent(GameObject& o, const std::string& path, const json& entry, size_t index) {
        const std::string at = path + ": components[" + std::to_string(index) + "]";
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            problem(at, "a component needs a \"type\" name");
            return;
        }
        const std::string typeName = entry["type"].get<std::string>();
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled")
                problem(path + ": " + typeName, "unknown key \"" + it.key() + "\"");
        const TypeInfo* type = TypeRegistry::global().find(typeName);
        if (!type) {
            problem(at, "unknown type \"" + typeName + "\"");
            return;
        }
        if (type->kind != TypeKind::Component) {
            problem(at, "type \"" + typeName + "\" is not a component");
            return;
        }
        if (type->isAbstract()) {
            problem(at, "type \"" + typeName + "\" is abstract; name a concrete type");
            return;
        }
        std::unique_ptr<Object> made;
        try {
            made = type->create();
        } catch (const std::exception& e) {
            problem(at, "making a " + typeName + " failed: " + e.what());
            return;
        }
        auto* c = dynamic_cast<Component*>(made.get());
        if (!c) {
            problem(at, "type \"" + typeName + "\" did not make a component");
            return;
        }
        made.release();
        o.addComponent(std::unique_ptr<Component>(c), *type);
        std::string where = m_place->label + ": ";
        where.append(m_place->within(path)).append(": ").append(typeName);
        components.push_back({c, type, &entry, std::move(where), m_place});
    }

    Engine& m_engine;
    std::string m_scene;               // the scene file (or the prefab checked on its own)
    std::deque<ProblemPlace> m_places; // one per instance; components point at theirs
    const ProblemPlace* m_place;
    LoadResolver& m_resolver;
    const std::vector<PrefabExpander::Instance>& m_instances;
    std::vector<std::string>& m_problems;
};

bool readEnabled(const json& v, Component& c, const std::string& where,
                 std::vector<std::string>& problems) {
    if (!v.is_boolean()) {
        problems.push_back(where + ".enabled: expected a boolean");
        return false;
    }
    c.setEnabled(v.get<bool>());
    return true;
}

void validateComponent(const PendingComponent& p, std::vector<std::string>& problems) {
    for (const TypeInfo* t = p.type; t; t = t->base) {
        if (!t->validate) continue;
        LogCapture capture;
        t->validate(*p.component);
        // A line starts with the object's path; inside an instance the label
        // stands for its first part.
        for (auto& line : capture.lines) {
            problems.push_back(p.place->label + ": ");
            problems.back().append(p.place->within(line.text));
        }
        return;
    }
}

// A path without a leading '/' written in a scene file (outside any prefab,
// where it would be relative to the instance) names nothing: say why.
void hintScenePath(std::string& message) {
    static const std::string kNoObject = ": no object at \"";
    const size_t at = message.find(kNoObject);
    if (at == std::string::npos || message.find(PrefabExpander::kAnchorMark) != std::string::npos)
        return;
    const size_t path = at + kNoObject.size();
    if (path < message.size() && message[path] != '/')
        message += " (a scene path starts with \"/\"; paths relative to an instance are for "
                   "prefabs)";
}

void readComponent(const PendingComponent& p, LoadResolver& resolver,
                   std::vector<std::string>& problems) {
    const json& entry = *p.entry;
    if (entry.contains("enabled")) readEnabled(entry["enabled"], *p.component, p.where, problems);
    ValueErrors errors;
    if (entry.contains("fields")) {
        const json& fields = entry["fields"];
        // Every component's `enabled` switch, read here for a plainer message
        // than the property path gives.
        const FieldInfo* own = p.type->findField("enabled");
        if (fields.is_object() && fields.contains("enabled") && (!own || own->isProperty())) {
            readEnabled(fields["enabled"], *p.component, p.where, problems);
            json rest = fields;
            rest.erase("enabled");
            readFields(*p.type, instancePointer(p.component), rest, resolver, p.where, errors);
        } else {
            readFields(*p.type, instancePointer(p.component), fields, resolver, p.where, errors);
        }
    }
    for (auto& m : errors.messages) {
        hintScenePath(m);
        problems.push_back(m);
    }
    presentEvents(*p.type, instancePointer(p.component));
}

void readNavmesh(const json& j, const std::string& label, NavmeshSettings& out,
                 std::vector<std::string>& problems) {
    if (!j.is_object()) {
        problems.push_back(label + ": navmesh: expected an object");
        return;
    }
    out.present = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        float* target = it.key() == "agentRadius"   ? &out.agentRadius
                        : it.key() == "agentHeight" ? &out.agentHeight
                        : it.key() == "agentClimb"  ? &out.agentClimb
                        : it.key() == "agentSlope"  ? &out.agentSlope
                                                    : nullptr;
        if (!target)
            problems.push_back(label + ": navmesh: unknown key \"" + it.key() + "\"");
        else if (!isFiniteNumber(it.value()) || it.value().get<double>() < 0)
            problems.push_back(label + ": navmesh." + it.key() + ": expected a number >= 0");
        else
            *target = it.value().get<float>();
    }
}

} // namespace

SceneLoader::SceneLoader(Engine& engine, AssetStore& assets)
    : m_engine(engine), m_assets(assets), m_prefabsDir(contentRoot() + "/prefabs") {}

bool SceneLoader::loadFile(const std::string& file, const SceneLoadOptions& options,
                           LoadedScene& out, std::vector<std::string>& problems) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        problems.push_back(oneLine(file) + (std::filesystem::exists(file, ec)
                                                ? ": not a scene file (a folder or a device)"
                                                : ": no such scene file"));
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.push_back(oneLine(file) + ": cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string key = std::filesystem::weakly_canonical(file, ec).string();
    return loadText(text.str(), file, key.empty() ? file : key, options, out, problems);
}

bool SceneLoader::loadText(const std::string& text, const std::string& label,
                           const std::string& key, const SceneLoadOptions& options,
                           LoadedScene& out, std::vector<std::string>& problems) {
    json doc;
    std::string error;
    if (!parseJsonText(text, doc, error)) {
        problems.push_back(oneLine(label) + ": " + error);
        return false;
    }
    return load(doc, label, key, options, out, problems, nullptr, true);
}

bool SceneLoader::loadJson(const json& doc, const std::string& label, const std::string& key,
                           const SceneLoadOptions& options, LoadedScene& out,
                           std::vector<std::string>& problems) {
    return load(doc, label, key, options, out, problems, nullptr);
}

bool SceneLoader::checkPrefab(const std::string& name, std::vector<std::string>& problems) {
    PrefabLibrary library(m_prefabsDir);
    const std::string file = library.fileOf(name);
    if (!PrefabLibrary::isValidName(name)) {
        problems.push_back(oneLine(file) + ": \"" + oneLine(name) +
                           "\" is not a usable prefab name (parts of letters, digits, '_' and "
                           "'-' separated by '/')");
        return false;
    }
    SceneLoadOptions options;
    options.activate = false;
    options.replaceCurrent = false;
    LoadedScene out;
    return load(json{{"objects", json::array()}}, file, file, options, out, problems, &name);
}

bool SceneLoader::load(const json& doc, const std::string& label, const std::string& key,
                       const SceneLoadOptions& options, LoadedScene& out,
                       std::vector<std::string>& problems, const std::string* prefabAlone,
                       bool docIsOurs) {
    const size_t before = problems.size();
    const OneLineProblems oneLineEach{problems, before};
    out = LoadedScene{};
    out.file = label;
    out.key = key;
    if (!doc.is_object()) {
        problems.push_back(label + ": a scene is a JSON object with \"objects\"");
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        if (k == "scene") {
            if (it.value().is_string())
                out.name = it.value().get<std::string>();
            else
                problems.push_back(label + ": scene: expected a string");
        } else if (k == "navmesh") {
            readNavmesh(it.value(), label, out.navmesh, problems);
        } else if (k == "environment") {
            readEnvironment(it.value(), label, out.environment, problems);
        } else if (k != "assets" && k != "objects") {
            problems.push_back(label + ": unknown key \"" + k + "\"");
        }
    }
    if (!doc.contains("objects")) {
        problems.push_back(label + ": a scene needs \"objects\" (a list)");
        return false;
    }

    // Prefab instances become plain objects first; the expanded copy is
    // only made when the scene has any.
    PrefabLibrary library(m_prefabsDir);
    PrefabExpander expander(library, label, problems);
    const json* objects = &doc["objects"];
    json expanded;
    try {
        if (prefabAlone) {
            expanded = expander.expandStandalone(*prefabAlone);
            objects = &expanded;
        } else if (PrefabExpander::hasInstances(*objects)) {
            expanded = expander.expand(*objects);
            objects = &expanded;
        }
    } catch (const std::exception& e) {
        problems.push_back(label + ": " + e.what());
        expanded = json::array();
        objects = &expanded;
    }
    // Building what was cut off would only take time.
    if (expander.tooManyObjects()) expanded = json::array();

    LoadResolver resolver(m_engine, m_assets, problems);
    // One growth of the path index instead of many rehashes of a big table.
    resolver.reserveObjects(countObjects(*objects));

    // Scene-local assets: made once per scene file and kept for the run; a
    // reload finds the same objects, run-time changes and all.
    std::vector<PendingAsset> newAssets;
    if (doc.contains("assets")) {
        const json& assets = doc["assets"];
        if (!assets.is_object())
            problems.push_back(label + ": assets: expected an object of assets");
        else
            for (auto it = assets.begin(); it != assets.end(); ++it) {
                const std::string where = label + ": asset " + it.key();
                if (DataAsset* existing = m_assets.findLocal(key, it.key())) {
                    resolver.addAsset(it.key(), existing);
                    continue;
                }
                if (DataAsset* a = m_assets.build(it.value(), it.key(), where, problems)) {
                    resolver.addAsset(it.key(), a);
                    newAssets.push_back({a, &it.value(), where});
                }
            }
    }

    // Everything not kept across loads now belongs to the scene being replaced.
    std::vector<Ref<GameObject>> oldRoots;
    if (options.replaceCurrent)
        for (GameObject* r : m_engine.roots())
            if (!r->keptAcrossLoads()) oldRoots.emplace_back(r);

    std::vector<GameObject*> roots;
    m_engine.suspendActivation();
    try {
        Builder builder(m_engine, label, resolver, expander.instances(), problems);
        builder.buildObjects(*objects, nullptr, "", 0, &roots);

        resolver.setObjectsAllowed(false);
        for (auto& a : newAssets) {
            AssetStore::readAssetFields(*a.asset, *a.def, a.where, resolver, problems);
            out.assets.emplace_back(a.where, a.asset);
        }
        resolver.setObjectsAllowed(true);

        // A component's data goes as soon as it is read, while it is still in
        // the cache: a big scene's document no longer fits, and freeing it
        // all at the end walked it cold once more. Only data the loader owns.
        const bool release = docIsOurs || objects == &expanded;
        for (auto& p : builder.components) {
            readComponent(p, resolver, problems);
            if (release) *const_cast<json*>(p.entry) = nullptr;
            p.entry = nullptr;
        }
        // Bad designer values are logged and corrected when a scene is played;
        // a check lists them as problems.
        if (!options.activate)
            for (auto& p : builder.components)
                validateComponent(p, problems);
    } catch (const std::exception& e) {
        problems.push_back(label + ": " + e.what());
    }

    const bool ok = problems.size() == before;
    if (!ok || !options.activate) {
        // Nothing was created yet, so no hook runs while these go.
        for (GameObject* r : roots)
            if (ObjectTable::find(r->objectId())) m_engine.destroyImmediate(*r);
        m_engine.activateLoaded({});
        return ok;
    }
    for (auto& a : newAssets)
        m_assets.commitLocal(key, a.asset);
    // The old scene goes with creation no longer held back, so whatever its
    // destroy hooks make comes to life as usual; then the new scene is created.
    const std::vector<Ref<GameObject>> built(roots.begin(), roots.end());
    m_engine.activateLoaded({});
    for (auto& r : oldRoots)
        if (GameObject* g = r.get()) m_engine.destroyImmediate(*g);
    m_assets.setActiveScene(key);
    out.roots.clear();
    for (auto& r : built)
        if (GameObject* g = r.get()) out.roots.push_back(g);
    m_engine.suspendActivation(); // paired with the decrement in activateLoaded
    m_engine.activateLoaded(out.roots);
    return true;
}

} // namespace tether
