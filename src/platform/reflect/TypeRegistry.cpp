/*
 * Keeps the run-time descriptions of types, so that code can look up fields and methods by name
 * and find the description for a C++ type or a live object. Each TypeInfo is owned by the registry
 * and linked to its base when added, so bases have to be registered before the types derived from
 * them. Lookups by member name then climb that chain. The `detail` functions turn method results
 * into JSON text, and the constructor registers the two built-in types that others build on.
 */
#include "platform/reflect/TypeRegistry.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Trace.h"

namespace tether {

const char* argKindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return "none";
    case ArgKind::Bool:
        return "bool";
    case ArgKind::Int:
        return "int";
    case ArgKind::Float:
        return "float";
    case ArgKind::String:
        return "string";
    case ArgKind::Object:
        return "object";
    case ArgKind::Component:
        return "component";
    case ArgKind::Asset:
        return "asset";
    case ArgKind::Vec3:
        return "vec3";
    case ArgKind::List:
        return "list";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return "?";
}

const char* typeKindName(TypeKind kind) {
    switch (kind) {
    case TypeKind::Component:
        return "component";
    case TypeKind::DataAsset:
        return "data asset";
    case TypeKind::Record:
        return "record";
    case TypeKind::Object:
        return "object";
    }
    return "?";
}

// The first entry wins when several names share a value. The pointer refers to the string inside
// `values`; null means that no name has this value.
const char* EnumInfo::nameOf(int v) const {
    for (auto& [n, value] : values)
        if (value == v) return n.c_str();
    return nullptr;
}

// `out` is left untouched when the name is unknown; matching is exact, including case.
bool EnumInfo::valueOf(std::string_view n, int& out) const {
    for (auto& [name, value] : values)
        if (name == n) {
            out = value;
            return true;
        }
    return false;
}

// Looked up on each call instead of being stored, so a field may refer to a type that is
// registered later. Null until then.
const TypeInfo* ValueType::target() const {
    return TypeRegistry::global().find(cpp);
}
const EnumInfo* ValueType::enumInfo() const {
    return TypeRegistry::global().findEnum(cpp);
}

std::string ValueType::name() const {
    switch (kind) {
    case ValueKind::Bool:
        return "bool";
    case ValueKind::Int:
        return "int";
    case ValueKind::Float:
        return "float";
    case ValueKind::String:
        return "string";
    case ValueKind::Vec2:
        return "vec2";
    case ValueKind::Vec3:
        return "vec3";
    case ValueKind::Color:
        return "color";
    case ValueKind::Mask:
        return "layer mask";
    case ValueKind::Event:
        return "event";
    case ValueKind::ObjectRef:
        return "object";
    case ValueKind::TransformRef:
        return "transform";
    case ValueKind::Enum: {
        const EnumInfo* e = enumInfo();
        return e ? "enum " + e->name : "enum";
    }
    case ValueKind::List:
        // Recurses through the element type, so a list of lists of int is named "list<list<int>>".
        return "list<" + element->name() + ">";
    case ValueKind::Record:
    case ValueKind::ComponentRef:
    case ValueKind::AssetRef: {
        const TypeInfo* t = target();
        // A type that is not registered still gets a printable name, such as "ref ?".
        std::string n = t ? t->name : "?";
        if (kind == ValueKind::ComponentRef) return "ref " + n;
        if (kind == ValueKind::AssetRef) return "asset " + n;
        return n;
    }
    }
    return "?";
}

// Searches the type itself before its bases, so a derived field hides a base field of the same
// name.
const FieldInfo* TypeInfo::findField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

// Tells overloads apart by argument kind. A derived method with the right name but another kind
// does not end the search, so a matching base method is still found; the lookup by name alone
// would stop at the derived one.
const MethodInfo* TypeInfo::findMethod(std::string_view n, ArgKind arg) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == n && m.arg == arg) return &m;
    return nullptr;
}

// True for the type itself as well. Comparing addresses is enough because descriptions are linked
// by pointer and not copied.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// Base fields come first, down to the most derived. Nothing is removed, so a field that hides a
// base field appears along with it. The pointers refer into the types' own lists.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    if (base) out = base->allFields();
    for (auto& f : fields)
        out.push_back(&f);
    return out;
}

std::vector<const MethodInfo*> TypeInfo::allMethods() const {
    std::vector<const MethodInfo*> out;
    if (base) out = base->allMethods();
    for (auto& m : methods)
        out.push_back(&m);
    return out;
}

// Created on first use, so registration from other static initialisers does not depend on their
// order. Code run by the constructor must use `*this`: calling this function again during the
// initialisation is undefined behaviour.
TypeRegistry& TypeRegistry::global() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::add(const char* name, TypeKind kind, std::type_index cpp,
                            std::type_index base) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->kind = kind;
    info->cpp = cpp;
    // void stands for no base. A base that is not registered yet is skipped and not linked later,
    // which would hide its inherited fields and methods from lookups.
    if (base != typeid(void)) {
        auto it = m_byCpp.find(base);
        if (it != m_byCpp.end()) info->base = it->second;
    }
    // Taken before the move below; the object stays at the same heap address when `m_types` grows,
    // so the pointers in both maps remain valid.
    TypeInfo& ref = *info;
    // Adding a name or C++ type again points the lookup at the newer description, while the older
    // one stays in `m_types`.
    m_byName[ref.name] = &ref;
    m_byCpp[cpp] = &ref;
    m_types.push_back(std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index cpp) const {
    auto it = m_byCpp.find(cpp);
    return it == m_byCpp.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::findEnum(std::type_index cpp) const {
    auto it = m_enums.find(cpp);
    return it == m_enums.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::typeOf(const Object& o) const {
    // A component's own type() has priority. Otherwise the object's exact dynamic class must be
    // registered: an unregistered subclass of a registered class gives null, not its base.
    if (auto* c = dynamic_cast<const Component*>(&o); c && c->type()) return c->type();
    auto it = m_byCpp.find(typeid(o));
    return it == m_byCpp.end() ? nullptr : it->second;
}

std::string MethodInfo::resultName() const {
    return resultType == typeid(void) ? "" : detail::resultName(resultType);
}

namespace detail {
std::string encodeResult(bool v) {
    return v ? "true" : "false";
}
std::string encodeResult(int v) {
    return std::to_string(v);
}
std::string encodeResult(float v) {
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(v)) return "null";
    char buf[32];
    // Nine significant digits are enough to restore any float exactly; 0.1f is written as
    // 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}
std::string encodeResult(const std::string& v) {
    return jsonQuote(v);
}
std::string encodeResult(const Vec3& v) {
    return "[" + encodeResult(v.x) + "," + encodeResult(v.y) + "," + encodeResult(v.z) + "]";
}
// A component is written as the path of its game object, so two components on one object give the
// same text. Null and objects of other classes both become null.
std::string encodeResult(const Object* v) {
    if (!v) return "null";
    if (auto* g = dynamic_cast<const GameObject*>(v)) return jsonQuote(g->path());
    if (auto* c = dynamic_cast<const Component*>(v)) return jsonQuote(c->gameObject().path());
    if (auto* a = dynamic_cast<const DataAsset*>(v)) return jsonQuote(a->assetName());
    return "null";
}

// A missing argument reads as one of kind None instead of running past the end. The static gives
// the returned reference something that outlives the call.
const Arg& argItem(const Arg& a, size_t i) {
    static const Arg none;
    return i < a.items.size() ? a.items[i] : none;
}

// Registered classes use their registry name; any type not known here is called "value".
std::string resultName(std::type_index t) {
    if (t == typeid(bool)) return "bool";
    if (t == typeid(int)) return "int";
    if (t == typeid(float)) return "float";
    if (t == typeid(std::string)) return "string";
    if (auto* info = TypeRegistry::global().find(t)) return info->name;
    return "value";
}
} // namespace detail

// Game objects are reachable by name like components: scene events switch
// them with SetActive, scenarios read their pose.
struct GameObjectReflection {
    // Each entry goes through the object's own accessors, so a write by name has the same effects
    // as a direct call. Entries given only a getter, such as "activeInHierarchy", "forward" and
    // "parent", have no way to be written.
    static void reflect(TypeBuilder<GameObject>& t) {
        t.computed<std::string>(
             "name", [](GameObject& o) { return o.name(); },
             [](GameObject& o, const std::string& v) { o.setName(v); })
            .computed<std::string>(
                "tag", [](GameObject& o) { return o.tag(); },
                [](GameObject& o, const std::string& v) { o.setTag(v); })
            .computed<std::string>(
                "layer", [](GameObject& o) { return Layers::layerToName(o.layer()); },
                [](GameObject& o, const std::string& v) {
                    // A name that gives a negative index leaves the object on its current layer.
                    if (int l = Layers::nameToLayer(v); l >= 0) o.setLayer(l);
                })
            .computed<bool>(
                "active", [](GameObject& o) { return o.activeSelf(); },
                [](GameObject& o, const bool& v) { o.setActive(v); })
            .computed<bool>("activeInHierarchy",
                            [](GameObject& o) { return o.activeInHierarchy(); })
            .computed<Vec3>(
                "position", [](GameObject& o) { return o.transform().position(); },
                [](GameObject& o, const Vec3& v) { o.transform().setPosition(v); })
            .computed<Vec3>(
                "localPosition", [](GameObject& o) { return o.transform().localPosition(); },
                [](GameObject& o, const Vec3& v) { o.transform().setLocalPosition(v); })
            .computed<Vec3>(
                "eulerAngles", [](GameObject& o) { return o.transform().eulerAngles(); },
                [](GameObject& o, const Vec3& v) { o.transform().setEulerAngles(v); })
            .computed<Vec3>(
                "localEulerAngles", [](GameObject& o) { return o.transform().localEulerAngles(); },
                [](GameObject& o, const Vec3& v) { o.transform().setLocalEulerAngles(v); })
            .computed<Vec3>(
                "localScale", [](GameObject& o) { return o.transform().localScale(); },
                [](GameObject& o, const Vec3& v) { o.transform().setLocalScale(v); })
            .computed<Vec3>("forward", [](GameObject& o) { return o.transform().forward(); })
            .computed<Ref<GameObject>>("parent", [](GameObject& o) {
                // An object at the root has no parent transform and yields an empty reference.
                Transform* p = o.transform().parent();
                return Ref<GameObject>(p ? &p->gameObject() : nullptr);
            });
        t.method("SetActive", &GameObject::setActive);
    }
};

// Every component's on/off switch, so that scene data, scenarios and
// `tether types` reach `enabled` like any other field.
struct ComponentReflection {
    static void reflect(TypeBuilder<Component>& t) {
        t.computed<bool>(
            "enabled", [](Component& c) { return c.enabled(); },
            [](Component& c, const bool& v) { c.setEnabled(v); });
    }
};

// Both types are added without a base. The builders receive this registry and the new description
// directly, since the global instance may still be under construction.
TypeRegistry::TypeRegistry() {
    TypeInfo& info = add("GameObject", TypeKind::Object, typeid(GameObject), typeid(void));
    info.isInstance = [](const Object* o) { return dynamic_cast<const GameObject*>(o) != nullptr; };
    m_gameObject = &info;
    TypeBuilder<GameObject> b(*this, info);
    GameObjectReflection::reflect(b);

    // Registered before any component type, so each finds it as its base.
    TypeInfo& component = add("Component", TypeKind::Component, typeid(Component), typeid(void));
    // True for every component, so a scene event call registered on Component itself goes to the
    // first component of its target.
    component.isInstance = [](const Object* o) {
        return dynamic_cast<const Component*>(o) != nullptr;
    };
    TypeBuilder<Component> cb(*this, component);
    ComponentReflection::reflect(cb);
}

} // namespace tether
