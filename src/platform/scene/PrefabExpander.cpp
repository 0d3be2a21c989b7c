/*
 * Turns scene JSON holding prefab instances into plain object trees: an instance becomes a copy of
 * its prefab with the entry's changes laid over it, or is reported and left out. expand and
 * expandStandalone first count the objects to be made, then copyList, copyObject and
 * expandInstance call each other down the tree, and applyEntry runs on a copy once it is complete.
 * Relative references get an anchor, the index of an instance in m_instances, which splitAnchored
 * reads back. m_stack holds the prefabs being copied and reveals cycles.
 */
#include "platform/scene/PrefabExpander.h"

#include <algorithm>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/PrefabLibrary.h"

namespace tether {

using json = nlohmann::json;

namespace {

// Object nesting the loader builds at most (deeper trees are its problem).
constexpr int kMaxObjectDepth = 200;
// Prefabs inside prefabs: deeper is surely a mistake, and each level can
// multiply the objects made.
constexpr size_t kMaxPrefabNesting = 16;
// Objects one scene may expand to; ten nested prefabs of ten instances each
// would otherwise make more objects than memory holds.
constexpr size_t kMaxExpandedObjects = 100000;
// Values nest no deeper than this in any registered type.
constexpr int kMaxValueDepth = 64;

bool isInstance(const json& node) {
    return node.is_object() && node.contains("prefab");
}

bool scanForInstances(const json& list, int depth) {
    if (!list.is_array() || depth > kMaxObjectDepth) return false;
    for (const json& o : list) {
        if (isInstance(o)) return true;
        if (o.is_object())
            if (auto it = o.find("children"); it != o.end() && scanForInstances(*it, depth + 1))
                return true;
    }
    return false;
}

/// Rewrites the references of one piece of text so that relative ones
/// resolve inside the instance `anchor`. Standalone, references to scene
/// paths and assets are dropped (an event call to a scene path goes with
/// it): only a scene holding the prefab can tell whether they resolve.
struct RefRewriter {
    int anchor;
    bool standalone;

    // True when the reference must go (standalone, a scene path).
    bool rewritePath(std::string& path) const {
        // A scene path such as "/Hall/Door" is left as it is when a scene is expanded. With anchor
        // 3, "Frame/Bar" becomes "Frame/Bar", the mark and "3"; an empty path gets a mark as well.
        if (!path.empty() && path.front() == '/') return standalone;
        // A mark already in the text is kept in the path, which then names
        // no object: a file cannot point into another instance.
        path += PrefabExpander::kAnchorMark;
        path += std::to_string(anchor);
        return false;
    }
    // Takes a reference as a plain string or as an object with a "ref" string, and edits the
    // string in place. A dropped reference turns into null as a whole, and the result true tells
    // rewriteEvent to remove the call.
    bool rewriteRef(json& v) const {
        json* s = nullptr;
        if (v.is_string())
            s = &v;
        else if (v.is_object())
            if (auto it = v.find("ref"); it != v.end() && it->is_string()) s = &*it;
        if (!s || !rewritePath(s->get_ref<std::string&>())) return false;
        v = nullptr;
        return true;
    }
    void rewriteEvent(json& calls) const {
        if (!calls.is_array()) return;
        for (size_t i = 0; i < calls.size();) {
            json& c = calls[i];
            if (c.is_object()) {
                if (auto t = c.find("target"); t != c.end() && rewriteRef(*t)) {
                    calls.erase(i);
                    continue;
                }
                if (auto a = c.find("arg"); a != c.end() && a->is_object()) {
                    if (a->contains("ref"))
                        rewriteRef(*a);
                    else if (standalone && a->contains("asset"))
                        *a = nullptr;
                }
            }
            ++i;
        }
    }
    void rewriteValue(const ValueType& t, json& v, int depth) const {
        if (depth > kMaxValueDepth) return;
        switch (t.kind) {
        case ValueKind::ObjectRef:
        case ValueKind::TransformRef:
        case ValueKind::ComponentRef:
            rewriteRef(v);
            break;
        case ValueKind::AssetRef:
            if (standalone && (v.is_string() || v.is_object())) v = nullptr;
            break;
        case ValueKind::Event:
            rewriteEvent(v);
            break;
        case ValueKind::List:
            if (v.is_array() && t.element)
                for (json& e : v)
                    rewriteValue(*t.element, e, depth + 1);
            break;
        case ValueKind::Record:
            if (const TypeInfo* rt = t.target()) rewriteFields(*rt, v, depth + 1);
            break;
        default:
            break;
        }
    }
    // Keys the type does not have are left untouched. Depth grows in rewriteValue, once for each
    // list or record entered, which ends the recursion on deeply nested input.
    void rewriteFields(const TypeInfo& type, json& fields, int depth) const {
        if (!fields.is_object() || depth > kMaxValueDepth) return;
        for (auto it = fields.begin(); it != fields.end(); ++it)
            if (const FieldInfo* f = type.findField(it.key())) rewriteValue(f->type, *it, depth);
    }
};

// Null for an entry without a known component type. Its references are then left alone, since
// without the type nothing tells which fields hold them.
const TypeInfo* componentType(const json& entry) {
    if (!entry.is_object()) return nullptr;
    auto t = entry.find("type");
    if (t == entry.end() || !t->is_string()) return nullptr;
    const TypeInfo* type = TypeRegistry::global().find(t->get<std::string>());
    return type && type->kind == TypeKind::Component ? type : nullptr;
}

/// Merges override fields into a component's fields: records merge field by
/// field, anything else (numbers, lists, references, assets) replaces.
void mergeFields(const TypeInfo* type, json& target, const json& patch, int depth) {
    // A component without "fields" arrives here as null and simply takes the patch.
    if (!target.is_object() || depth > kMaxValueDepth) {
        target = patch;
        return;
    }
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        const FieldInfo* f = type ? type->findField(it.key()) : nullptr;
        auto existing = target.find(it.key());
        // Only a field that is a record in the type, and an object on both sides, is merged. A
        // record {"x": 1, "y": 2} patched with {"x": 5} becomes {"x": 5, "y": 2}; when the type is
        // unknown, the result is {"x": 5}.
        if (f && f->type.kind == ValueKind::Record && it->is_object() && existing != target.end() &&
            existing->is_object())
            mergeFields(f->type.target(), *existing, *it, depth + 1);
        else
            target[it.key()] = *it;
    }
}

/// The object at `path` ("." or "Frame/Bar") inside an expanded instance
/// tree, first match by name; null when none.
json* findInTree(json& root, std::string_view path) {
    if (path == ".") return &root;
    json* node = &root;
    while (true) {
        // For "Frame/Bar" the first round looks for "Frame" and cuts the path to "Bar"; the second
        // finds no slash and returns. An empty part, as in "Frame/", gives null. The first child
        // with the name is final: a later sibling of the same name is not tried when the rest of
        // the path fails.
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (name.empty()) return nullptr;
        auto children = node->find("children");
        if (children == node->end() || !children->is_array()) return nullptr;
        json* next = nullptr;
        for (json& c : *children) {
            auto n = c.find("name");
            if (n != c.end() && n->is_string() && n->get_ref<const std::string&>() == name) {
                next = &c;
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
        if (slash == std::string_view::npos) return node;
        path.remove_prefix(slash + 1);
    }
}

/// "Door" → ("Door", 0); "Door[1]" → ("Door", 1); false when malformed.
bool parseComponentKey(const std::string& key, std::string& type, size_t& index) {
    const size_t open = key.find('[');
    if (open == std::string::npos) {
        type = key;
        index = 0;
        return !type.empty();
    }
    // The text from '[' on must be 3 to 6 characters long, which allows one to four digits, so
    // index stays at 9999 or less. "Door[1]" has 3 there; "Door[]" has 2 and is refused.
    if (open == 0 || key.back() != ']' || key.size() - open < 3 || key.size() - open > 6)
        return false;
    index = 0;
    for (size_t i = open + 1; i + 1 < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return false;
        index = index * 10 + static_cast<size_t>(key[i] - '0');
    }
    type = key.substr(0, open);
    return true;
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

} // namespace

bool PrefabExpander::hasInstances(const json& objects) {
    return scanForInstances(objects, 0);
}

bool PrefabExpander::holdsInstances(const json& object) {
    if (isInstance(object)) return true;
    if (!object.is_object()) return false;
    const auto it = object.find("children");
    return it != object.end() && scanForInstances(*it, 1);
}

bool PrefabExpander::splitAnchored(std::string_view path, std::string_view& inside,
                                   size_t& instance) {
    // Searches from the end because the text may hold a mark of its own; the last one is the one
    // rewritePath added.
    const size_t mark = path.rfind(kAnchorMark);
    if (mark == std::string_view::npos || mark + 1 >= path.size()) return false;
    size_t n = 0;
    for (size_t i = mark + 1; i < path.size(); ++i) {
        if (path[i] < '0' || path[i] > '9' || i - mark > 9) return false;
        n = n * 10 + static_cast<size_t>(path[i] - '0');
    }
    inside = path.substr(0, mark);
    instance = n;
    return true;
}

// A mark without digits after it is kept and skipped. After an erase the search goes on at the
// same place, where another mark may now stand.
void PrefabExpander::stripAnchors(std::string& text) {
    size_t at = 0;
    while ((at = text.find(kAnchorMark, at)) != std::string::npos) {
        size_t end = at + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (end == at + 1)
            ++at;
        else
            text.erase(at, end - at);
    }
}

void PrefabExpander::problem(const std::string& label, const std::string& what) {
    m_problems.push_back(label + ": " + what);
}

size_t PrefabExpander::countObjects(const json& list, int depth) {
    if (!list.is_array() || depth > kMaxObjectDepth) return 0;
    size_t n = 0;
    for (const json& o : list) {
        n += countObject(o, depth);
        if (n > kMaxExpandedObjects) return n;
    }
    return n;
}

size_t PrefabExpander::countObject(const json& o, int depth) {
    if (!o.is_object()) return 0;
    size_t n = 1;
    // The instance's root is the prefab's root, so the prefab's count replaces the 1 instead of
    // adding to it. A prefab of 5 objects with 2 plain children added on the entry counts 7. A
    // "prefab" that is not a string counts 0.
    if (auto p = o.find("prefab"); p != o.end())
        n = p->is_string() ? countPrefab(p->get<std::string>()) : 0;
    if (auto c = o.find("children"); c != o.end()) n += countObjects(*c, depth + 1);
    return n;
}

size_t PrefabExpander::countPrefab(const std::string& name) {
    if (!PrefabLibrary::isValidName(name)) return 0;
    // Entering 0 before the root is counted is what stops the recursion in a cycle. The real count
    // overwrites it below and serves later instances without another walk.
    auto [it, fresh] = m_counts.try_emplace(name, 0);
    if (!fresh) return it->second; // counted, or being counted (a cycle, reported later)
    PrefabLibrary::Entry& source = m_library.get(name);
    if (!source.ok) return 0;
    const size_t n = countObject(source.root, 0);
    m_counts[name] = n;
    return n;
}

json PrefabExpander::expand(const json& objects) {
    json out = json::array();
    // Counted before anything is copied: ten prefabs of ten instances each,
    // nested, would otherwise fill the memory before the count is reached.
    if (countObjects(objects, 0) > kMaxExpandedObjects) {
        tooMany();
        return out;
    }
    copyList(objects, Context{}, out);
    return out;
}

void PrefabExpander::tooMany() {
    if (!m_tooMany)
        problem(m_label, "the scene expands to more than " + std::to_string(kMaxExpandedObjects) +
                             " objects");
    m_tooMany = true;
}

json PrefabExpander::expandStandalone(const std::string& name) {
    // Must be set before expandInstance, which uses it with an empty m_stack to recognise the
    // prefab being checked, and before RefRewriter has to drop scene paths and assets.
    m_standalone = true;
    json out = json::array();
    if (countPrefab(name) > kMaxExpandedObjects) {
        tooMany();
        return out;
    }
    Context ctx;
    if (auto tree = expandInstance(json{{"prefab", name}}, ctx)) out.push_back(std::move(*tree));
    return out;
}

void PrefabExpander::copyList(const json& list, const Context& ctx, json& out) {
    if (!list.is_array()) {
        out = list; // the loader reports it
        return;
    }
    for (const json& node : list)
        if (auto copy = copyObject(node, ctx)) out.push_back(std::move(*copy));
}

std::optional<json> PrefabExpander::copyObject(const json& node, const Context& ctx) {
    if (isInstance(node)) return expandInstance(node, ctx);
    if (!node.is_object() || ctx.depth > kMaxObjectDepth) return node;
    // Counts the objects really made, a second guard behind the count taken beforehand. Instances
    // are counted through their prefab's root, which also passes here.
    if (++m_objects > kMaxExpandedObjects) {
        tooMany();
        return std::nullopt;
    }
    json out = json::object();
    const auto nameIt = node.find("name");
    const std::string name =
        nameIt != node.end() && nameIt->is_string() ? nameIt->get<std::string>() : "[?]";
    Context inner{ctx.anchor, ctx.path + "/" + name, ctx.depth + 1};
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        // This key is reserved for the marks that expandInstance adds, so one written in a file is
        // reported and not copied.
        if (key == kInstanceKey) {
            problem(m_label, inner.path + ": unknown key " + quoted(key));
        } else if (key == "children" && it->is_array()) {
            json& children = out["children"] = json::array();
            copyList(*it, inner, children);
        } else if (key == "components" && it->is_array() && ctx.anchor >= 0) {
            // Reached only inside a prefab copy or among children added to an instance. Elsewhere
            // in a scene the anchor is negative and the components are copied below as they stand,
            // with relative references unmarked.
            json& list = out["components"] = *it;
            for (json& entry : list)
                rewriteComponent(entry, ctx.anchor);
        } else {
            out[key] = *it;
        }
    }
    return out;
}

void PrefabExpander::rewriteComponent(json& entry, int anchor) const {
    const TypeInfo* type = componentType(entry);
    if (!type) return;
    if (auto fields = entry.find("fields"); fields != entry.end())
        RefRewriter{anchor, m_standalone}.rewriteFields(*type, *fields, 0);
}

// Works in a fixed order: check the name, find the source, refuse cycles, copy the prefab's root,
// then lay the entry's own changes over the copy. Returns nothing when a check fails or the object
// limit is reached, and the entry is then left out of its list.
std::optional<json> PrefabExpander::expandInstance(const json& entry, const Context& ctx) {
    const json& prefab = entry["prefab"];
    const auto nameIt = entry.find("name");
    const bool named = nameIt != entry.end() && nameIt->is_string();
    std::string path = ctx.path + "/" + (named ? nameIt->get<std::string>() : std::string("[?]"));
    if (!prefab.is_string()) {
        problem(m_label + ": " + path, "prefab: expected a prefab name, as in \"Door/Locked\"");
        return std::nullopt;
    }
    const std::string& name = prefab.get_ref<const std::string&>();
    if (!PrefabLibrary::isValidName(name)) {
        problem(m_label + ": " + path, "prefab: " + quoted(name) +
                                           " is not a prefab name (parts of letters, digits, '_' "
                                           "and '-' separated by '/', as in \"Door/Locked\")");
        return std::nullopt;
    }
    const std::string file = m_library.fileOf(name);
    // This reference is used until the copy is done, while nested instances call get for other
    // prefabs, so the library must not move its entries.
    PrefabLibrary::Entry& source = m_library.get(name);
    if (!named) {
        // Unnamed, the instance takes the prefab root's name.
        const auto n = source.ok ? source.root.find("name") : source.root.end();
        // Without a usable root name the last part of the prefab's name is used: "Door/Locked"
        // gives "Locked".
        path = ctx.path + "/" +
               (source.ok && n != source.root.end() && n->is_string()
                    ? n->get<std::string>()
                    : name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1));
    }
    const bool standaloneRoot = m_standalone && m_stack.empty();
    // A prefab checked on its own is the file the problems are in.
    const std::string label =
        standaloneRoot ? m_label : m_label + ": " + path + " (prefab " + name + ", " + file + ")";

    if (std::find(m_stack.begin(), m_stack.end(), name) != m_stack.end()) {
        // Starts at the first occurrence: with Hall, Door and Lock on the stack and Door asked for
        // again, the message ends in "Door -> Lock -> Door".
        std::string chain;
        for (auto it = std::find(m_stack.begin(), m_stack.end(), name); it != m_stack.end(); ++it)
            chain += *it + " -> ";
        problem(label, "prefab " + quoted(name) + " instances itself: " + chain + name);
        return std::nullopt;
    }
    if (m_stack.size() >= kMaxPrefabNesting) {
        problem(label,
                "prefabs nested deeper than " + std::to_string(kMaxPrefabNesting) + " levels");
        return std::nullopt;
    }
    if (!source.ok) {
        // A broken file is reported once, at its first instance.
        if (!source.reported) problem(label, source.error);
        source.reported = true;
        return std::nullopt;
    }

    // The id is the index of the record pushed next, taken before the copy because nested
    // instances add records of their own.
    const int id = static_cast<int>(m_instances.size());
    m_instances.push_back({name, file, standaloneRoot});
    // Text written on the entry belongs to the file holding it: relative
    // references in a prefab's file resolve in that prefab's instance; in a
    // scene file, in the instance they are written on.
    const int textAnchor = ctx.anchor >= 0 ? ctx.anchor : id;

    // On the stack only while the prefab's own root is copied. Children added on the entry are
    // handled after the pop, so a "Door" instance may hold another "Door" as an added child
    // without counting as a cycle.
    m_stack.push_back(name);
    Context inside{id, ctx.path, ctx.depth};
    std::optional<json> tree = copyObject(source.root, inside);
    m_stack.pop_back();
    if (!tree) return std::nullopt;
    if (!tree->is_object()) return tree; // the loader reports it

    Context entryText{textAnchor, path, ctx.depth + 1};
    applyEntry(entry, *tree, textAnchor, entryText, label);
    // When a prefab's root is itself an instance, one object stands for both. The inner call marks
    // it first: with outer id 0 and inner id 1 the list ends as [1, 0].
    json& marks = (*tree)[kInstanceKey];
    if (!marks.is_array()) marks = json::array();
    marks.push_back(id);
    return tree;
}

void PrefabExpander::applyEntry(const json& entry, json& tree, int textAnchor,
                                const Context& entryText, const std::string& label) {
    static const char* const kReplaced[] = {"name",   "position", "rotation", "scale",
                                            "active", "tag",      "layer"};
    const json* overrides = nullptr;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (key == "prefab") continue;
        if (std::find(std::begin(kReplaced), std::end(kReplaced), key) != std::end(kReplaced)) {
            tree[key] = *it;
        } else if (key == "overrides") {
            // Kept for after the loop. Overrides are therefore applied last, and a "name" given
            // for "." wins over one written on the entry itself.
            overrides = &*it;
        } else if (key == "components") {
            if (!it->is_array()) {
                problem(label, "components: expected a list of components to add");
                continue;
            }
            json& list = tree["components"];
            if (!list.is_array()) list = json::array();
            for (const json& c : *it) {
                json copy = c;
                // Only the added components are rewritten. Those already in the list got their
                // anchor when the prefab was copied, and a second pass would mark them twice.
                rewriteComponent(copy, textAnchor);
                list.push_back(std::move(copy));
            }
        } else if (key == "children") {
            if (!it->is_array()) {
                problem(label, "children: expected a list of objects to add");
                continue;
            }
            json& list = tree["children"];
            if (!list.is_array()) list = json::array();
            // entryText carries textAnchor, so in a scene file too, relative references in added
            // children resolve in an instance.
            copyList(*it, entryText, list);
        } else {
            problem(label, "unknown key " + quoted(key) + " on a prefab instance");
        }
    }
    // After the added children, so an override may reach them too.
    if (overrides) applyOverrides(*overrides, tree, textAnchor, label);
}

void PrefabExpander::applyOverrides(const json& overrides, json& tree, int textAnchor,
                                    const std::string& label) {
    if (!overrides.is_object()) {
        problem(label, "overrides: expected an object of paths inside the instance");
        return;
    }
    // Every path is found before anything changes, so an override that
    // renames an object does not change what the others name.
    std::vector<std::pair<json*, json::const_iterator>> found;
    // Take overrides for "Bar", which renames it to "Rod", and for "Bar/Cap": finding and applying
    // one by one would lose "Bar/Cap" after the rename. The stored pointers stay valid because
    // applyOverride changes values and component fields but neither adds nor removes objects.
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        if (json* node = findInTree(tree, it.key()))
            found.emplace_back(node, it);
        else
            problem(label, "overrides." + quoted(it.key()) + ": no object at " + quoted(it.key()) +
                               " in the instance");
    }
    for (auto& [node, it] : found)
        applyOverride("overrides." + quoted(it.key()), *it, *node, textAnchor, label);
}

void PrefabExpander::applyOverride(const std::string& at, const json& value, json& node,
                                   int textAnchor, const std::string& label) {
    static const char* const kReplaced[] = {"name",   "position", "rotation", "scale",
                                            "active", "tag",      "layer"};
    if (!value.is_object()) {
        problem(label, at + ": expected an object of values to override");
        return;
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(std::begin(kReplaced), std::end(kReplaced), key) != std::end(kReplaced)) {
            node[key] = *it;
            continue;
        }
        if (key != "components") {
            problem(label, at + ": unknown key " + quoted(key) + " in an override");
            continue;
        }
        if (!it->is_object()) {
            problem(label, at + ".components: expected an object of component types");
            continue;
        }
        for (auto c = it->begin(); c != it->end(); ++c) {
            const std::string where = at + ".components." + c.key();
            std::string typeName;
            size_t index = 0;
            if (!parseComponentKey(c.key(), typeName, index)) {
                problem(label,
                        where + ": expected a component type, or \"Type[1]\" for its second");
                continue;
            }
            if (!c->is_object()) {
                problem(label, where + ": expected an object of fields");
                continue;
            }
            json* target = nullptr;
            if (auto list = node.find("components"); list != node.end() && list->is_array()) {
                size_t seen = 0;
                // seen grows only on entries of the wanted type. For "Door[1]" in the list Door,
                // Lamp, Door, the first Door is compared as 0, Lamp is passed over, and the second
                // Door matches as 1.
                for (json& e : *list)
                    if (e.is_object() && e.contains("type") && e["type"] == typeName &&
                        seen++ == index) {
                        target = &e;
                        break;
                    }
            }
            if (!target) {
                problem(label,
                        where + ": the object has no " +
                            (index ? std::to_string(index + 1) + " " + typeName + " components"
                                   : typeName + " component"));
                continue;
            }
            const TypeInfo* type = componentType(*target);
            // Copied because the overrides are const, and rewritten before the merge so that
            // textAnchor goes only on references from the patch. Those in the target were already
            // rewritten when they were copied.
            json patch = *c;
            if (type) RefRewriter{textAnchor, m_standalone}.rewriteFields(*type, patch, 0);
            mergeFields(type, (*target)["fields"], patch, 0);
        }
    }
}

} // namespace tether
