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
#include <utility>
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

/// A problem of a field read while its component was built, to be reported
/// among those of the fields read later: after `before` of them.
struct EarlyProblem {
    size_t before;
    std::string text;
};

/// A component built from scene data, waiting for its fields: either its
/// whole entry, or (read while building) the fields that need every object
/// of the scene made first, moved out of the document.
struct PendingComponent {
    Component* component;
    const TypeInfo* type;
    const json* entry; // null when read while building
    std::string where; // "file: /Path: Type"
    const ProblemPlace* place;
    json late;                       // fields left for when every object exists
    std::vector<EarlyProblem> early; // problems of the fields read while building
};

struct PendingAsset {
    DataAsset* asset;
    const json* def;
    std::string where;
};

// The objects of a list at every depth, and whether any is a prefab instance
// (as PrefabExpander::hasInstances tells): one walk of a big document, not two.
size_t countObjects(const json& list, bool& instances, int depth = 0) {
    if (!list.is_array() || depth > kMaxDepth) return 0;
    size_t n = list.size();
    for (auto& o : list) {
        if (!o.is_object()) continue;
        if (o.contains("prefab")) instances = true;
        if (const auto c = o.find("children"); c != o.end())
            n += countObjects(*c, instances, depth + 1);
    }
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
    // Type by type rather than through allFields(): no list made per component.
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (!f.isProperty()) presentValue(f.type, f.address(instance));
}

bool readEnabled(const json& v, Component& c, const std::string& where,
                 std::vector<std::string>& problems) {
    if (!v.is_boolean()) {
        problems.push_back(where + ".enabled: expected a boolean");
        return false;
    }
    c.setEnabled(v.get<bool>());
    return true;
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

/// Which fields of a component wait until every object of the scene exists:
/// those that name other objects or assets, or hold events or records and
/// lists that do (a reference may point forward in the file). Every other
/// field is read while the component is built, from data still in the cache.
/// A type with a property that has a setter waits as a whole, so setters
/// run in the order its fields are written, as they always did.
class LateFields {
  public:
    bool isLate(const TypeInfo& type, const FieldInfo* f) {
        if (!f) return false; // an unknown field: only a problem, reported in its place
        if (f->isProperty() || hasSetter(type)) return true;
        auto [it, fresh] = m_fields.try_emplace(f, false);
        if (fresh) it->second = holdsReference(f->type, 0);
        return it->second;
    }

  private:
    bool hasSetter(const TypeInfo& type) {
        auto [it, fresh] = m_types.try_emplace(&type, false);
        if (fresh)
            for (const TypeInfo* t = &type; t && !it->second; t = t->base)
                for (const FieldInfo& f : t->fields)
                    // Every component's `enabled` is read apart, first.
                    if (f.isProperty() && f.set && f.name != "enabled") it->second = true;
        return it->second;
    }
    static bool holdsReference(const ValueType& t, int depth) {
        if (depth > kMaxDepth) return true;
        switch (t.kind) {
        case ValueKind::ObjectRef:
        case ValueKind::TransformRef:
        case ValueKind::ComponentRef:
        case ValueKind::AssetRef:
        case ValueKind::Event:
            return true;
        case ValueKind::List:
            return !t.element || holdsReference(*t.element, depth + 1);
        case ValueKind::Record: {
            const TypeInfo* rt = t.target();
            if (!rt) return true;
            for (const FieldInfo* f : rt->allFields())
                if (f->isProperty() || holdsReference(f->type, depth + 1)) return true;
            return false;
        }
        default:
            return false;
        }
    }

    std::unordered_map<const FieldInfo*, bool> m_fields;
    std::unordered_map<const TypeInfo*, bool> m_types;
};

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
    /// `readWhileBuilding`: the data is the loader's own, read object by
    /// object as the text is parsed; fields that need no other object are
    /// read (and the rest moved out) as each component is built.
    Builder(Engine& engine, const std::string& label, LoadResolver& resolver,
            const std::vector<PrefabExpander::Instance>& instances,
            std::vector<std::string>& problems, bool readWhileBuilding)
        : m_engine(engine), m_scene(label), m_places{{label, {}}}, m_place(&m_places.front()),
          m_resolver(resolver), m_instances(instances), m_problems(problems),
          m_readWhileBuilding(readWhileBuilding) {}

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

    /// One object of the scene's top-level list, the `index`th.
    void buildRoot(const json& j, size_t index, std::vector<GameObject*>& roots) {
        if (GameObject* o = buildObject(j, nullptr, "", index, 0)) roots.push_back(o);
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
        components.push_back({c, type, &entry, std::move(where), m_place, {}, {}});
        // The document is the loader's own and goes right after this object.
        if (m_readWhileBuilding) readEarly(components.back(), const_cast<json&>(entry));
    }

    // Reads the fields that need no other object now, in the order the
    // whole entry would be read; the others move to `late`. Problems keep
    // their place among those of the late fields.
    void readEarly(PendingComponent& p, json& entry) {
        p.entry = nullptr;
        size_t late = 0;
        auto earlyProblem = [&](std::string text) { p.early.push_back({late, std::move(text)}); };
        std::vector<std::string> enabled;
        if (const auto e = entry.find("enabled"); e != entry.end())
            readEnabled(*e, *p.component, p.where, enabled);
        const auto fi = entry.find("fields");
        if (fi == entry.end()) {
            for (auto& m : enabled)
                earlyProblem(std::move(m));
            return;
        }
        json& fields = *fi;
        // As in readComponent: `enabled` read apart unless the type has a
        // plain field of that name.
        const FieldInfo* own = p.type->findField("enabled");
        const bool enabledApart =
            fields.is_object() && fields.contains("enabled") && (!own || own->isProperty());
        if (enabledApart) readEnabled(fields["enabled"], *p.component, p.where, enabled);
        for (auto& m : enabled)
            earlyProblem(std::move(m));
        void* instance = instancePointer(p.component);
        if (!fields.is_object()) {
            ValueErrors errors;
            readFields(*p.type, instance, fields, m_resolver, p.where, errors);
            for (auto& m : errors.messages) {
                hintScenePath(m);
                earlyProblem(std::move(m));
            }
            return;
        }
        // What is read goes from the entry; the rest stays in it and moves out.
        for (auto it = fields.begin(); it != fields.end();) {
            if (enabledApart && it.key() == "enabled") {
                it = fields.erase(it);
                continue;
            }
            const FieldInfo* f = p.type->findField(it.key());
            if (m_lateFields.isLate(*p.type, f)) {
                ++it;
                ++late;
                continue;
            }
            ValueErrors errors;
            readField(*p.type, f, instance, it.key(), it.value(), m_resolver, p.where, errors);
            for (auto& m : errors.messages) {
                hintScenePath(m);
                earlyProblem(std::move(m));
            }
            it = fields.erase(it);
        }
        if (late) p.late = std::move(fields);
    }

    Engine& m_engine;
    std::string m_scene;               // the scene file (or the prefab checked on its own)
    std::deque<ProblemPlace> m_places; // one per instance; components point at theirs
    const ProblemPlace* m_place;
    LoadResolver& m_resolver;
    const std::vector<PrefabExpander::Instance>& m_instances;
    std::vector<std::string>& m_problems;
    const bool m_readWhileBuilding;
    LateFields m_lateFields;
};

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

// The fields of a component read while it was built wait no more: the late
// ones are read now, each early problem reported in its place among theirs.
void readLateFields(const PendingComponent& p, LoadResolver& resolver,
                    std::vector<std::string>& problems) {
    size_t next = 0;
    auto earlyUpTo = [&](size_t late) {
        for (; next < p.early.size() && p.early[next].before <= late; ++next)
            problems.push_back(p.early[next].text);
    };
    if (p.late.is_object()) {
        size_t late = 0;
        for (auto it = p.late.begin(); it != p.late.end(); ++it, ++late) {
            earlyUpTo(late);
            ValueErrors errors;
            readField(*p.type, p.type->findField(it.key()), instancePointer(p.component), it.key(),
                      it.value(), resolver, p.where, errors);
            for (auto& m : errors.messages) {
                hintScenePath(m);
                problems.push_back(m);
            }
        }
    }
    earlyUpTo(std::numeric_limits<size_t>::max());
    presentEvents(*p.type, instancePointer(p.component));
}

void readComponent(const PendingComponent& p, LoadResolver& resolver,
                   std::vector<std::string>& problems) {
    if (!p.entry) return readLateFields(p, resolver, problems);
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

/// Thrown while scene text is read object by object when the scene has to be
/// read the plain way, the whole document first: a top-level object holds a
/// prefab instance (instances are expanded over the whole list), the text
/// has a second "objects" list (the last one counts), or building threw.
struct ReadWhole {};

/// One scene load, from the document (or from its top-level objects as they
/// are parsed) to the scene made or refused. Problems come in the order of
/// the stages of a load however the text was read: the file's own keys,
/// prefabs, assets, building, asset fields, component fields, checks.
class SceneBuild {
  public:
    SceneBuild(Engine& engine, AssetStore& assets, const std::string& prefabsDir,
               const std::string& label, const std::string& key, const SceneLoadOptions& options,
               LoadedScene& out, std::vector<std::string>& problems, const std::string* prefabAlone,
               bool readWhileBuilding)
        : m_engine(engine), m_assets(assets), m_label(label), m_key(key), m_options(options),
          m_out(out), m_problems(problems),
          m_before(problems.size()), m_oneLine{problems, m_before}, m_prefabAlone(prefabAlone),
          m_library(prefabsDir), m_expander(m_library, label, problems),
          m_resolver(engine, assets, problems),
          m_builder(engine, label, m_resolver, m_expander.instances(), m_built, readWhileBuilding) {
        m_out = LoadedScene{};
        m_out.file = label;
        m_out.key = key;
    }

    /// The `index`th object of the top-level list, built as soon as it is
    /// parsed.
    void buildRoot(const json& object, size_t index) {
        if (PrefabExpander::holdsInstances(object)) throw ReadWhole{};
        begin();
        try {
            m_builder.buildRoot(object, index, m_roots);
        } catch (...) {
            throw ReadWhole{};
        }
    }

    /// Takes back all that was built and every problem, as if this load had
    /// not begun.
    void cancel() {
        dropBuilt();
        m_problems.resize(m_before);
        m_out = LoadedScene{};
    }

    bool finish(const json& doc, bool docIsOurs);

  private:
    void begin() {
        if (m_begun) return;
        m_begun = true;
        // Everything not kept across loads now belongs to the scene being replaced.
        if (m_options.replaceCurrent)
            for (GameObject* r : m_engine.roots())
                if (!r->keptAcrossLoads()) m_oldRoots.emplace_back(r);
        m_engine.suspendActivation();
    }
    void dropBuilt() {
        // Nothing was created yet, so no hook runs while these go.
        for (GameObject* r : m_roots)
            if (ObjectTable::find(r->objectId())) m_engine.destroyImmediate(*r);
        m_roots.clear();
        if (m_begun) m_engine.activateLoaded({});
        m_begun = false;
    }
    void reportBuilt() {
        for (auto& p : m_built)
            m_problems.push_back(std::move(p));
        m_built.clear();
    }
    bool commit();

    Engine& m_engine;
    AssetStore& m_assets;
    const std::string& m_label;
    const std::string& m_key;
    const SceneLoadOptions& m_options;
    LoadedScene& m_out;
    std::vector<std::string>& m_problems;
    const size_t m_before;
    const OneLineProblems m_oneLine;
    const std::string* m_prefabAlone;
    PrefabLibrary m_library;
    PrefabExpander m_expander;
    LoadResolver m_resolver;
    std::vector<std::string> m_built; // problems found while building
    Builder m_builder;
    json m_expanded;
    std::vector<PendingAsset> m_newAssets;
    std::vector<Ref<GameObject>> m_oldRoots;
    std::vector<GameObject*> m_roots;
    bool m_begun = false;
};

bool SceneBuild::finish(const json& doc, bool docIsOurs) {
    const std::string& label = m_label;
    if (!doc.is_object()) {
        dropBuilt();
        m_problems.push_back(label + ": a scene is a JSON object with \"objects\"");
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        if (k == "scene") {
            if (it.value().is_string())
                m_out.name = it.value().get<std::string>();
            else
                m_problems.push_back(label + ": scene: expected a string");
        } else if (k == "navmesh") {
            readNavmesh(it.value(), label, m_out.navmesh, m_problems);
        } else if (k == "environment") {
            readEnvironment(it.value(), label, m_out.environment, m_problems);
        } else if (k != "assets" && k != "objects") {
            m_problems.push_back(label + ": unknown key \"" + k + "\"");
        }
    }
    if (!doc.contains("objects")) {
        dropBuilt();
        m_problems.push_back(label + ": a scene needs \"objects\" (a list)");
        return false;
    }

    // Prefab instances become plain objects first; the expanded copy is
    // only made when the scene has any.
    const json* objects = &doc["objects"];
    bool instances = false;
    size_t count = countObjects(*objects, instances);
    try {
        if (m_prefabAlone) {
            m_expanded = m_expander.expandStandalone(*m_prefabAlone);
            objects = &m_expanded;
        } else if (instances) {
            m_expanded = m_expander.expand(*objects);
            objects = &m_expanded;
        }
    } catch (const std::exception& e) {
        m_problems.push_back(label + ": " + e.what());
        m_expanded = json::array();
        objects = &m_expanded;
    }
    // Building what was cut off would only take time.
    if (m_expander.tooManyObjects()) m_expanded = json::array();

    // One growth of the path index instead of many rehashes of a big table.
    if (objects == &m_expanded) count = countObjects(*objects, instances);
    m_resolver.reserveObjects(count);

    // Scene-local assets: made once per scene file and kept for the run; a
    // reload finds the same objects, run-time changes and all.
    if (doc.contains("assets")) {
        const json& assets = doc["assets"];
        if (!assets.is_object())
            m_problems.push_back(label + ": assets: expected an object of assets");
        else
            for (auto it = assets.begin(); it != assets.end(); ++it) {
                const std::string where = label + ": asset " + it.key();
                if (DataAsset* existing = m_assets.findLocal(m_key, it.key())) {
                    m_resolver.addAsset(it.key(), existing);
                    continue;
                }
                if (DataAsset* a = m_assets.build(it.value(), it.key(), where, m_problems)) {
                    m_resolver.addAsset(it.key(), a);
                    m_newAssets.push_back({a, &it.value(), where});
                }
            }
    }

    begin();
    try {
        m_builder.buildObjects(*objects, nullptr, "", 0, &m_roots);
        reportBuilt();

        m_resolver.setObjectsAllowed(false);
        for (auto& a : m_newAssets) {
            AssetStore::readAssetFields(*a.asset, *a.def, a.where, m_resolver, m_problems);
            m_out.assets.emplace_back(a.where, a.asset);
        }
        m_resolver.setObjectsAllowed(true);

        // A component's data goes as soon as it is read, while it is still in
        // the cache: a big scene's document no longer fits, and freeing it
        // all at the end walked it cold once more. Only data the loader owns.
        const bool release = docIsOurs || objects == &m_expanded;
        for (auto& p : m_builder.components) {
            readComponent(p, m_resolver, m_problems);
            if (release && p.entry) *const_cast<json*>(p.entry) = nullptr;
            p.entry = nullptr;
            p.late = nullptr;
            std::string().swap(p.where); // freed while in the cache; no later problem names it
        }
        // Bad designer values are logged and corrected when a scene is played;
        // a check lists them as problems.
        if (!m_options.activate)
            for (auto& p : m_builder.components)
                validateComponent(p, m_problems);
    } catch (const std::exception& e) {
        reportBuilt();
        m_problems.push_back(label + ": " + e.what());
    }
    return commit();
}

bool SceneBuild::commit() {
    const bool ok = m_problems.size() == m_before;
    if (!ok || !m_options.activate) {
        dropBuilt();
        return ok;
    }
    for (auto& a : m_newAssets)
        m_assets.commitLocal(m_key, a.asset);
    // The old scene goes with creation no longer held back, so whatever its
    // destroy hooks make comes to life as usual; then the new scene is created.
    const std::vector<Ref<GameObject>> built(m_roots.begin(), m_roots.end());
    m_engine.activateLoaded({});
    m_begun = false;
    for (auto& r : m_oldRoots)
        if (GameObject* g = r.get()) m_engine.destroyImmediate(*g);
    m_assets.setActiveScene(m_key);
    m_out.roots.clear();
    for (auto& r : built)
        if (GameObject* g = r.get()) m_out.roots.push_back(g);
    m_engine.suspendActivation(); // paired with the decrement in activateLoaded
    m_engine.activateLoaded(m_out.roots);
    return true;
}

/// Reads scene text into a document as json::parse does, except that each
/// entry of the top-level "objects" list goes to the build as soon as it is
/// parsed and then leaves the document: a big scene is built from data
/// still in the cache, and its whole document never exists at once.
class SceneTextReader {
  public:
    explicit SceneTextReader(SceneBuild& build) : m_build(build) {}
    json& document() { return m_root; }

    bool null() { return value(nullptr); }
    bool boolean(bool b) { return value(b); }
    bool number_integer(json::number_integer_t n) { return value(n); }
    bool number_unsigned(json::number_unsigned_t n) { return value(n); }
    bool number_float(json::number_float_t n, const json::string_t&) { return value(n); }
    bool string(json::string_t& s) { return value(std::move(s)); }
    bool binary(json::binary_t& b) { return value(std::move(b)); }
    bool start_object(std::size_t) {
        m_stack.push_back(place(json::value_t::object));
        return true;
    }
    bool key(json::string_t& k) {
        if (m_stack.size() == 1) {
            m_listNext = k == "objects";
            if (m_listNext && std::exchange(m_sawList, true)) throw ReadWhole{};
        }
        m_element = &(*m_stack.back())[k];
        return true;
    }
    bool end_object() { return end(); }
    bool start_array(std::size_t) {
        json* a = place(json::value_t::array);
        if (m_stack.size() == 1 && m_listNext) m_list = a;
        m_stack.push_back(a);
        return true;
    }
    bool end_array() { return end(); }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

  private:
    template <class V>
    bool value(V&& v) {
        done(place(std::forward<V>(v)));
        return true;
    }
    bool end() {
        json* v = m_stack.back();
        m_stack.pop_back();
        if (v == m_list) m_list = nullptr;
        done(v);
        return true;
    }
    template <class V>
    json* place(V&& v) {
        if (m_stack.empty()) {
            m_root = json(std::forward<V>(v));
            return &m_root;
        }
        if (m_stack.back()->is_array()) {
            auto& list = m_stack.back()->get_ref<json::array_t&>();
            list.emplace_back(std::forward<V>(v));
            return &list.back();
        }
        *m_element = json(std::forward<V>(v));
        return m_element;
    }
    // A complete value: an entry of the objects list is built and dropped.
    void done(json* v) {
        if (!m_list || m_stack.empty() || m_stack.back() != m_list) return;
        m_build.buildRoot(*v, m_next++);
        m_list->get_ref<json::array_t&>().pop_back();
    }

    SceneBuild& m_build;
    json m_root;
    std::vector<json*> m_stack;
    json* m_element = nullptr;
    json* m_list = nullptr; // the top-level "objects" list while it is parsed
    size_t m_next = 0;
    bool m_listNext = false; // the root's value being parsed is "objects"
    bool m_sawList = false;
};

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
    if (const std::string deep = jsonDepthProblem(text); !deep.empty()) {
        problems.push_back(oneLine(label) + ": " + deep);
        return false;
    }
    // Object by object as the text is parsed, unless the scene has to be
    // read as a whole (then the text is read again the plain way).
    std::string malformed;
    {
        SceneBuild build(m_engine, m_assets, m_prefabsDir, label, key, options, out, problems,
                         nullptr, true);
        SceneTextReader reader(build);
        try {
            json::sax_parse(text, &reader);
            return build.finish(reader.document(), true);
        } catch (const ReadWhole&) {
            build.cancel();
        } catch (const json::exception& e) {
            build.cancel();
            malformed = jsonParseProblem(e);
        } catch (...) {
            build.cancel();
            throw;
        }
    }
    if (!malformed.empty()) {
        problems.push_back(oneLine(label) + ": " + malformed);
        return false;
    }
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
    SceneBuild build(m_engine, m_assets, m_prefabsDir, label, key, options, out, problems,
                     prefabAlone, false);
    return build.finish(doc, docIsOurs);
}

} // namespace tether
