/*
 * Converts between JSON and live C++ values by following the registry's type descriptions.
 * readValue and writeValue are the recursive core: they switch on ValueKind and cast an untyped
 * address, while readFields and readField apply readValue to the named fields of an instance. The
 * path functions split text such as "items[2].name", walk to the value it names and then read, set
 * or enter it. resolveCall picks a method overload for a JSON argument and converts that argument.
 * Names of objects and assets are looked up through a ValueResolver, and problems are returned as
 * text, not thrown.
 */
#include "platform/reflect/ValueCodec.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/AssetStore.h"

namespace tether {

using json = nlohmann::json;

namespace {

// Supplies the "got ..." half of error messages. Integers and floating-point numbers are told
// apart, since 2.0 in the JSON can be refused where 2 is accepted.
std::string describe(const json& j) {
    switch (j.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        return "an integer";
    case json::value_t::number_float:
        return "a number";
    case json::value_t::string:
        return "a string";
    case json::value_t::array:
        return "a list";
    case json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

// Game values are single precision: a number beyond its range would become
// infinity (and then spread as NaN through physics and transforms).
bool fitsFloat(double d) {
    // The test has to come before the narrowing cast, because converting a double outside the
    // range of float is undefined. 1e39 is refused, and so are infinity and NaN.
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

// Whole numbers only when they fit 32 bits: 4294967296 is not 0.
bool readInt32(const json& j, int& out) {
    // A floating-point token is refused here even when it is whole, so 5.0 fails; the Int case of
    // readValue is more lenient and takes it.
    if (!j.is_number_integer() && !j.is_number_unsigned()) return false;
    // Unsigned values are compared as uint64_t first: 18446744073709551615 read as int64_t would
    // become -1 and pass the range test. The conditional covers both signed comparisons, since ||
    // binds tighter than ?:.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(INT32_MAX)
                               : j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX)
        return false;
    out = static_cast<int>(j.get<int64_t>());
    return true;
}

const char* const kFloatRange = "number out of the single-precision range";

/// False when `j` is not a list of `min` to `max` numbers; `outOfRange` tells
/// that the shape was right but a number does not fit a float.
bool readFloats(const json& j, float* out, size_t min, size_t max, bool& outOfRange) {
    // On failure, out may already hold the leading numbers, so callers pass a temporary and copy
    // it on success. With fewer than max numbers, the remaining entries keep what the caller put
    // there, which is how an omitted alpha gets its default.
    outOfRange = false;
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        const double d = j[i].get<double>();
        if (!fitsFloat(d)) {
            outOfRange = true;
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Returns the first match in component order. Derived types match too, so an object with two
// components of a kind always yields the earlier one. A type without isInstance, such as a record,
// matches nothing.
Component* componentOfType(GameObject& o, const TypeInfo& t) {
    for (auto& c : o.components())
        if (t.isInstance && t.isInstance(c.get())) return c.get();
    return nullptr;
}

// Takes a bare path string or an object holding the path under key. JSON null succeeds with out
// set to null, so callers must tell "cleared" from "found" by looking at out.
bool readRefObject(const json& j, ValueResolver& r, GameObject*& out, std::string& error,
                   const char* key = "ref") {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    std::string path;
    if (j.is_string())
        path = j.get<std::string>();
    else if (j.is_object() && j.contains(key) && j[key].is_string())
        path = j[key].get<std::string>();
    else {
        error = std::string("expected {\"") + key + "\": \"/Path\"}, got " + describe(j);
        return false;
    }
    out = r.findObject(path);
    if (!out) {
        error = "no object at \"" + path + "\"";
        return false;
    }
    return true;
}

// The type to look for comes from the field, from the "type" key, or from both. When both are
// there, the key may narrow the field's type to a derived one but not widen it.
bool readComponentRef(const json& j, const TypeInfo* fieldType, ValueResolver& r, Component*& out,
                      std::string& error) {
    GameObject* o = nullptr;
    if (!readRefObject(j, r, o, error)) return false;
    // An empty reference returns before the type is looked at, so null is accepted even where no
    // type is known.
    if (!o) {
        out = nullptr;
        return true;
    }
    const TypeInfo* t = fieldType;
    if (j.is_object() && j.contains("type")) {
        if (!j["type"].is_string()) {
            error = "\"type\" must be a string";
            return false;
        }
        const std::string name = j["type"].get<std::string>();
        t = TypeRegistry::global().find(name);
        if (!t) {
            error = "unknown type \"" + name + "\"";
            return false;
        }
        if (fieldType && !t->isA(*fieldType)) {
            error = "type \"" + name + "\" is not a " + fieldType->name;
            return false;
        }
    }
    // Reached when the field or argument type is not registered and the JSON names none: there is
    // nothing to search the object for.
    if (!t) {
        error = "reference needs a \"type\"";
        return false;
    }
    out = componentOfType(*o, *t);
    if (!out) {
        error = "object \"" + o->path() + "\" has no " + t->name;
        return false;
    }
    return true;
}

bool readAssetRef(const json& j, const TypeInfo* fieldType, ValueResolver& r, DataAsset*& out,
                  std::string& error) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    std::string name;
    if (j.is_object() && j.contains("asset") && j["asset"].is_string())
        name = j["asset"].get<std::string>();
    else if (j.is_string())
        name = j.get<std::string>();
    else {
        error = "expected {\"asset\": \"Name\"}, got " + describe(j);
        return false;
    }
    out = r.findAsset(name);
    if (!out) {
        error = "no asset \"" + name + "\"";
        return false;
    }
    // Without a registered field type there is nothing to compare with, and the asset is accepted
    // as it is.
    if (fieldType && fieldType->isInstance && !fieldType->isInstance(out)) {
        error = "asset \"" + name + "\" is not a " + fieldType->name;
        // Clears the asset that was found, so the caller is not left holding one of the wrong type
        // along with the error.
        out = nullptr;
        return false;
    }
    return true;
}

bool isVec3Json(const json& j) {
    if (!j.is_array() || j.size() != 3) return false;
    for (const json& e : j)
        if (!e.is_number()) return false;
    return true;
}

// Guesses the argument kind from the shape of the JSON alone, for overload choice. The order
// matters: the vector test comes before the list test, so [1, 2, 3] is Vec3 while [1, 2] and [1,
// 2, 3, 4] are List. A "ref" object counts as Component when it also has "type". Null gives None.
ArgKind argKindOfJson(const json& j) {
    if (j.is_boolean()) return ArgKind::Bool;
    if (j.is_number_integer() || j.is_number_unsigned()) return ArgKind::Int;
    if (j.is_number_float()) return ArgKind::Float;
    if (j.is_string()) return ArgKind::String;
    if (j.is_object() && j.contains("asset")) return ArgKind::Asset;
    if (j.is_object() && j.contains("ref"))
        return j.contains("type") ? ArgKind::Component : ArgKind::Object;
    if (isVec3Json(j)) return ArgKind::Vec3;
    if (j.is_array()) return ArgKind::List;
    return ArgKind::None;
}

std::string paramList(const MethodInfo& m) {
    std::string out;
    for (ArgKind k : m.params)
        out += (out.empty() ? "" : ", ") + std::string(argKindName(k));
    return out;
}

// One argument of kind `kind`; `type` names the component or asset type it must be.
bool convertOne(const json& j, ArgKind kind, std::type_index type, ValueResolver& r, Arg& out,
                std::string& error) {
    // A wrong JSON shape breaks out of the switch to the shared message at the end, while range
    // and lookup problems return at once with their own text. None and List convert nothing here;
    // convertArg handles lists itself.
    out.kind = kind;
    switch (kind) {
    case ArgKind::None:
    case ArgKind::List:
        return true;
    case ArgKind::Bool:
        if (!j.is_boolean()) break;
        out.b = j.get<bool>();
        return true;
    case ArgKind::Int:
        if (j.is_number_integer() || j.is_number_unsigned()) {
            // Large unsigned values are caught before the conversion to int64_t, which would turn
            // those above its maximum negative and could slip them past the next test.
            if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT32_MAX)) {
                error = "argument out of the 32-bit range";
                return false;
            }
            const auto v = j.get<int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) {
                error = "argument out of the 32-bit range";
                return false;
            }
            out.i = static_cast<int>(v);
            return true;
        }
        break;
    case ArgKind::Float:
        if (!j.is_number()) break;
        if (!fitsFloat(j.get<double>())) {
            error = "argument out of the single-precision range";
            return false;
        }
        out.f = j.get<float>();
        return true;
    case ArgKind::String:
        if (!j.is_string()) break;
        out.s = j.get<std::string>();
        return true;
    case ArgKind::Vec3:
        if (!isVec3Json(j)) break;
        for (int i = 0; i < 3; ++i) {
            if (!fitsFloat(j[i].get<double>())) {
                error = "argument out of the single-precision range";
                return false;
            }
            out.v[i] = j[i].get<float>();
        }
        return true;
    case ArgKind::Object: {
        GameObject* o = nullptr;
        if (!readRefObject(j, r, o, error)) return false;
        out.object = o;
        return true;
    }
    case ArgKind::Component: {
        Component* c = nullptr;
        if (!readComponentRef(j, TypeRegistry::global().find(type), r, c, error)) return false;
        out.component = c;
        return true;
    }
    case ArgKind::Asset: {
        DataAsset* a = nullptr;
        if (!readAssetRef(j, TypeRegistry::global().find(type), r, a, error)) return false;
        out.asset = a;
        return true;
    }
    }
    // convertArg recognises this message by its "must be " start, so change both together.
    error = std::string("must be ") + (kind == ArgKind::Vec3 ? "[x, y, z]" : argKindName(kind)) +
            ", got " + describe(j);
    return false;
}

bool convertArg(const json& j, const MethodInfo& m, ValueResolver& r, Arg& out,
                std::string& error) {
    // Starts from an empty Arg, so no value from an earlier conversion remains in the parts that
    // this kind does not fill.
    out = Arg{};
    out.kind = m.arg;
    if (m.arg != ArgKind::List) {
        if (convertOne(j, m.arg, m.argType, r, out, error)) return true;
        // rfind with position 0 is a starts-with test. The shape message gets the method's name
        // put in front; range and lookup errors already read as full sentences and stay unchanged.
        if (error.rfind("must be ", 0) == 0)
            error = std::string("argument of ") + m.name + " " + error;
        return false;
    }
    // The count must match exactly, so params[i] and j[i] can be indexed together below without a
    // further check.
    if (!j.is_array() || j.size() != m.params.size()) {
        error = std::string(m.name) + " takes " + std::to_string(m.params.size()) +
                " arguments as a list [" + paramList(m) + "], got " + describe(j);
        return false;
    }
    // Sized before the loop because convertOne writes into the items in place.
    out.items.resize(m.params.size());
    for (size_t i = 0; i < m.params.size(); ++i) {
        // Stops at the first bad item, and its error gets a position counted from 1: a failure at
        // i = 1 starts with "argument 2 of".
        if (convertOne(j[i], m.params[i], m.paramTypes[i], r, out.items[i], error)) continue;
        error = "argument " + std::to_string(i + 1) + " of " + m.name + ": " + error;
        return false;
    }
    return true;
}

// Reads a list of calls into the event. A call that cannot be resolved is reported under its own
// index and skipped, while the others are still added, so one bad entry does not silence the rest
// of the event.
void readEvent(SceneEvent& ev, const json& j, ValueResolver& r, const std::string& where,
               ValueErrors& errors) {
    // Runs before the shape check, so it is called for an empty list and for a refused value as
    // well.
    ev.create();
    if (!j.is_array()) {
        errors.add(where, "expected a list of calls, got " + describe(j));
        return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const json& c = j[i];
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("target") || !c.contains("method") ||
            !c["method"].is_string()) {
            errors.add(at, "a call needs \"target\" and \"method\"");
            continue;
        }
        PersistentCall call;
        GameObject* target = nullptr;
        std::string error;
        // A null target passes readRefObject without an error text, so it needs its own test and
        // message here.
        if (!readRefObject(c["target"], r, target, error) || !target) {
            errors.add(at, error.empty() ? "call has no target" : error);
            continue;
        }
        call.target = target;
        // Without a string under "type", the call goes to the operations of the game object
        // itself.
        const std::string typeName = c.contains("type") && c["type"].is_string()
                                         ? c["type"].get<std::string>()
                                         : "GameObject";
        const TypeInfo* t = TypeRegistry::global().find(typeName);
        if (!t) {
            errors.add(at, "unknown type \"" + typeName + "\"");
            continue;
        }
        call.type = t;
        // Makes sure that a component call has something to act on at load time. Other kinds, such
        // as the game object's own type, need no component and skip the test.
        if (t->kind == TypeKind::Component && !componentOfType(*target, *t)) {
            errors.add(at, "object \"" + target->path() + "\" has no " + typeName);
            continue;
        }
        const std::string method = c["method"].get<std::string>();
        // A null pointer means that the key is absent. An explicit "arg": null is passed on as an
        // argument, which resolveCall treats differently.
        const json* arg = c.contains("arg") ? &c["arg"] : nullptr;
        // Fills call.arg while choosing the method, so the stored call holds converted values and
        // the JSON is no longer needed when the event fires.
        call.method = resolveCall(*t, method, arg, r, call.arg, error);
        if (!call.method) {
            errors.add(at, error);
            continue;
        }
        ev.addPersistentCall(std::move(call));
    }
}

} // namespace

// Resolves paths against the engine that is current at the time of the call, so the resolver
// itself holds no scene state.
GameObject* LiveResolver::findObject(std::string_view path) {
    return Engine::current().findPath(path);
}

DataAsset* LiveResolver::findAsset(std::string_view name) {
    // With no current store, a lookup gives null, which readers report as a missing asset.
    AssetStore* store = AssetStore::current();
    return store ? store->find(name) : nullptr;
}

// Chooses an overload in three rounds: the exact kind of the JSON value, then a related kind, then
// whichever overload findMethod gives for the name. The last round lets the conversion decide, and
// explain a failure. On success, out holds the converted argument.
const MethodInfo* resolveCall(const TypeInfo& type, std::string_view name, const json* arg,
                              ValueResolver& r, Arg& out, std::string& error) {
    // Confirms that the name exists, which is why the later name-only lookups are dereferenced
    // without a null test.
    if (!type.findMethod(name)) {
        error = "unknown method \"" + std::string(name) + "\" on " + type.name;
        return nullptr;
    }
    const MethodInfo* m = nullptr;
    if (!arg) {
        m = type.findMethod(name, ArgKind::None);
        if (!m) {
            // Describes one overload as an example of what is expected; others of the same name
            // may take something else.
            const MethodInfo& any = *type.findMethod(name);
            error = "method \"" + std::string(name) + "\" needs an argument (" +
                    (any.arg == ArgKind::List ? "[" + paramList(any) + "]" : argKindName(any.arg)) +
                    ")";
            return nullptr;
        }
    } else {
        const ArgKind k = argKindOfJson(*arg);
        // An exact match comes first, so with both an int and a float overload, 3 calls the int
        // one and 3.0 the float one. If just the float one exists, 3 reaches it through the next
        // line.
        m = type.findMethod(name, k);
        if (!m && k == ArgKind::Int) m = type.findMethod(name, ArgKind::Float);
        if (!m && k == ArgKind::Object) m = type.findMethod(name, ArgKind::Component);
        // A bare string can name an asset. It is tried after the String overload, so plain text
        // wins when both exist.
        if (!m && k == ArgKind::String) m = type.findMethod(name, ArgKind::Asset);
        // Three numbers are a vector, or three arguments of an operation taking several.
        if (!m && k == ArgKind::Vec3) m = type.findMethod(name, ArgKind::List);
        // Covers shapes that have no rule above, such as a path string given to an Object
        // parameter, which convertOne accepts.
        if (!m) m = type.findMethod(name);
        if (m->arg == ArgKind::None) {
            error = "method \"" + std::string(name) + "\" takes no argument";
            return nullptr;
        }
    }
    if (!convertArg(arg ? *arg : json(), *m, r, out, error)) return nullptr;
    return m;
}

// Writes the JSON value to addr, which must point to a live value of the type that t describes.
// Simple values are written after they pass their checks, so a failure leaves the old value. Lists
// and records are read part by part and may end up partly changed, with one error for each bad
// part.
void readValue(const ValueType& t, void* addr, const json& j, ValueResolver& r,
               const std::string& where, ValueErrors& errors) {
    auto wrong = [&](const char* expected) {
        errors.add(where, std::string("expected ") + expected + ", got " + describe(j));
    };
    switch (t.kind) {
    case ValueKind::Bool:
        if (!j.is_boolean()) return wrong("a boolean");
        *static_cast<bool*>(addr) = j.get<bool>();
        return;
    case ValueKind::Int: {
        if (j.is_number_float()) {
            const double d = j.get<double>();
            // A whole number written as 5.0 is accepted and 5.5 is not. Infinity equals its own
            // floor, so it needs the separate isfinite test.
            if (d != std::floor(d) || !std::isfinite(d)) return wrong("an integer");
        } else if (!j.is_number())
            return wrong("an integer");
        // A double holds each 32-bit integer exactly, so one comparison serves signed, unsigned
        // and floating-point input without wrapping.
        const double d = j.get<double>();
        if (d < INT32_MIN || d > INT32_MAX)
            return errors.add(where, "integer out of the 32-bit range");
        *static_cast<int*>(addr) = static_cast<int>(d);
        return;
    }
    case ValueKind::Float: {
        if (!j.is_number()) return wrong("a number");
        const double d = j.get<double>();
        if (!fitsFloat(d)) return errors.add(where, kFloatRange);
        *static_cast<float*>(addr) = static_cast<float>(d);
        return;
    }
    case ValueKind::String:
        if (!j.is_string()) return wrong("a string");
        *static_cast<std::string*>(addr) = j.get<std::string>();
        return;
    case ValueKind::Vec2: {
        float v[2];
        bool range = false;
        // range separates a list of the right shape with too large a number from a wrong shape, so
        // the message names the real problem.
        if (!readFloats(j, v, 2, 2, range))
            return range ? errors.add(where, kFloatRange) : wrong("[x, y]");
        *static_cast<Vec2*>(addr) = Vec2(v[0], v[1]);
        return;
    }
    case ValueKind::Vec3: {
        float v[3];
        bool range = false;
        if (!readFloats(j, v, 3, 3, range))
            return range ? errors.add(where, kFloatRange) : wrong("[x, y, z]");
        *static_cast<Vec3*>(addr) = Vec3(v[0], v[1], v[2]);
        return;
    }
    case ValueKind::Color: {
        // Preset to opaque white, so that a list of three leaves alpha at 1: [1, 0, 0] becomes the
        // colour (1, 0, 0, 1).
        float v[4] = {1, 1, 1, 1};
        bool range = false;
        if (!readFloats(j, v, 3, 4, range))
            return range ? errors.add(where, kFloatRange) : wrong("[r, g, b] or [r, g, b, a]");
        *static_cast<Color*>(addr) = Color{v[0], v[1], v[2], v[3]};
        return;
    }
    case ValueKind::Enum: {
        const EnumInfo* e = t.enumInfo();
        int v = 0;
        // Accepts an enumerator's name, or an integer that is the value of one. Without a
        // registered EnumInfo both tests fail, and the value is reported with an empty list of
        // names.
        if (j.is_string() && e && e->valueOf(j.get<std::string>(), v))
            t.enumSet(addr, v);
        else if (readInt32(j, v) && e && e->nameOf(v))
            t.enumSet(addr, v);
        else {
            std::string names;
            if (e)
                for (auto& [n, _] : e->values)
                    names += (names.empty() ? "" : ", ") + n;
            // Lists and objects are described by kind, while simple values are quoted as JSON so
            // that a misspelt name shows up in the message.
            errors.add(where, "expected one of " + names + ", got " +
                                  (j.is_structured() ? describe(j) : j.dump()));
        }
        return;
    }
    case ValueKind::Mask: {
        LayerMask m{0};
        if (j.is_number_unsigned() || j.is_number_integer()) {
            // An integer is taken as the raw bit pattern, so -1 selects all 32 layers.
            m.bits = static_cast<uint32_t>(j.get<int64_t>());
        } else if (j.is_array()) {
            for (auto& n : j) {
                if (!n.is_string()) return wrong("a list of layer names");
                const int l = Layers::nameToLayer(n.get<std::string>());
                if (l < 0)
                    return errors.add(where, "unknown layer \"" + n.get<std::string>() + "\"");
                // Repeated names do no harm, since the bit is just set again. Layer 3 sets the
                // value 8, and the unsigned literal keeps the shift well defined for layer 31.
                m.bits |= 1u << l;
            }
        } else
            return wrong("a list of layer names");
        *static_cast<LayerMask*>(addr) = m;
        return;
    }
    case ValueKind::List: {
        if (!j.is_array()) return wrong("a list");
        // Resizing comes first because listAt needs the elements to exist and a later resize could
        // move them. Elements already there are read over in place, so a record in the list keeps
        // the values of fields that its JSON leaves out.
        t.listResize(addr, j.size());
        for (size_t i = 0; i < j.size(); ++i)
            readValue(*t.element, t.listAt(addr, i), j[i], r, where + "[" + std::to_string(i) + "]",
                      errors);
        return;
    }
    case ValueKind::Record: {
        const TypeInfo* rt = t.target();
        if (!rt) return errors.add(where, "unregistered record type");
        if (!j.is_object()) return wrong("an object of fields");
        // Fields missing from the JSON keep their current values, which lets data state just what
        // differs from the defaults.
        readFields(*rt, addr, j, r, where, errors);
        return;
    }
    case ValueKind::ObjectRef: {
        GameObject* o = nullptr;
        std::string error;
        if (!readRefObject(j, r, o, error)) return errors.add(where, error);
        *static_cast<Ref<GameObject>*>(addr) = o;
        return;
    }
    case ValueKind::TransformRef: {
        // The JSON names the game object that owns the transform; the reference is then built from
        // that object.
        GameObject* o = nullptr;
        std::string error;
        if (!readRefObject(j, r, o, error)) return errors.add(where, error);
        *static_cast<Ref<Transform>*>(addr) = Ref<Transform>(Ref<GameObject>(o));
        return;
    }
    case ValueKind::ComponentRef: {
        Component* c = nullptr;
        std::string error;
        if (!readComponentRef(j, t.target(), r, c, error)) return errors.add(where, error);
        *static_cast<Ref<Component>*>(addr) = c;
        return;
    }
    case ValueKind::AssetRef: {
        DataAsset* a = nullptr;
        std::string error;
        if (!readAssetRef(j, t.target(), r, a, error)) return errors.add(where, error);
        *static_cast<DataAsset**>(addr) = a;
        return;
    }
    case ValueKind::Event:
        readEvent(*static_cast<SceneEvent*>(addr), j, r, where, errors);
        return;
    }
}

// Gives a view of the value that is not always readable back. References become a bare path, so a
// component reference loses which component of that object it meant, and an event becomes an
// object where readEvent expects a list.
json writeValue(const ValueType& t, const void* addr) {
    switch (t.kind) {
    case ValueKind::Bool:
        return *static_cast<const bool*>(addr);
    case ValueKind::Int:
        return *static_cast<const int*>(addr);
    case ValueKind::Float:
        return *static_cast<const float*>(addr);
    case ValueKind::String:
        return *static_cast<const std::string*>(addr);
    case ValueKind::Vec2: {
        auto v = *static_cast<const Vec2*>(addr);
        return json::array({v.x, v.y});
    }
    case ValueKind::Vec3: {
        auto v = *static_cast<const Vec3*>(addr);
        return json::array({v.x, v.y, v.z});
    }
    case ValueKind::Color: {
        auto c = *static_cast<const Color*>(addr);
        return json::array({c.r, c.g, c.b, c.a});
    }
    case ValueKind::Enum: {
        const int v = t.enumGet(addr);
        const EnumInfo* e = t.enumInfo();
        const char* n = e ? e->nameOf(v) : nullptr;
        // A value without an enumerator is written as its number so that it stays visible,
        // although readValue would refuse that number.
        return n ? json(n) : json(v);
    }
    case ValueKind::Mask: {
        json out = json::array();
        const uint32_t bits = static_cast<const LayerMask*>(addr)->bits;
        for (int l = 0; l < 32; ++l)
            if ((bits >> l) & 1u) {
                // Layers without a name are left out, so the list can show fewer layers than the
                // mask has bits set.
                std::string n = Layers::layerToName(l);
                if (!n.empty()) out.push_back(n);
            }
        return out;
    }
    case ValueKind::List: {
        json out = json::array();
        // listAt takes a non-const pointer because readers share it; nothing is modified through
        // it here.
        void* p = const_cast<void*>(addr);
        for (size_t i = 0, n = t.listSize(addr); i < n; ++i)
            out.push_back(writeValue(*t.element, t.listAt(p, i)));
        return out;
    }
    case ValueKind::Record: {
        json out = json::object();
        const TypeInfo* rt = t.target();
        if (!rt) return out;
        for (const FieldInfo* f : rt->allFields()) {
            // Properties have no address to read from, so a record's output consists of its stored
            // members. Keys come out in alphabetical order, as nlohmann::json sorts them, not in
            // order of registration.
            if (f->isProperty()) continue;
            out[f->name] = writeValue(f->type, f->address(const_cast<void*>(addr)));
        }
        return out;
    }
    case ValueKind::ObjectRef: {
        GameObject* o = static_cast<const Ref<GameObject>*>(addr)->get();
        return o ? json(o->path()) : json(nullptr);
    }
    case ValueKind::TransformRef: {
        Transform* tr = static_cast<const Ref<Transform>*>(addr)->get();
        return tr ? json(tr->gameObject().path()) : json(nullptr);
    }
    case ValueKind::ComponentRef: {
        Component* c = static_cast<const Ref<Component>*>(addr)->get();
        return c ? json(c->gameObject().path()) : json(nullptr);
    }
    case ValueKind::AssetRef: {
        DataAsset* a = *static_cast<DataAsset* const*>(addr);
        return a ? json(a->assetName()) : json(nullptr);
    }
    case ValueKind::Event: {
        auto& ev = *static_cast<const SceneEvent*>(addr);
        // An event that tests false is written as null, which keeps it apart from one that exists
        // but has no calls.
        if (!ev) return nullptr;
        json calls = json::array();
        for (auto& c : ev.persistentCalls()) {
            GameObject* o = c.target.get();
            calls.push_back({{"target", o ? json(o->path()) : json(nullptr)},
                             {"type", c.type ? c.type->name : "GameObject"},
                             {"method", c.method ? c.method->name : ""}});
        }
        // Persistent calls are listed in full, while listeners appear just as a count.
        return {{"calls", calls}, {"listeners", ev.listenerCount()}};
    }
    }
    return nullptr;
}

namespace {

// Values read without a resolver and written only when good: their place
// is needed only for a problem.
bool isPlainValue(ValueKind kind) {
    // Lists and records are left out because a failed read may already have changed them, and
    // references and events because they use the resolver. The kinds named here can be read twice
    // without harm.
    switch (kind) {
    case ValueKind::Bool:
    case ValueKind::Int:
    case ValueKind::Float:
    case ValueKind::String:
    case ValueKind::Vec2:
    case ValueKind::Vec3:
    case ValueKind::Color:
    case ValueKind::Enum:
    case ValueKind::Mask:
        return true;
    default:
        return false;
    }
}

} // namespace

// Reads one named value into an instance. f is the result of the lookup and may be null, which is
// reported as an unknown field. Stored members go to readValue and properties through setFieldPath
// to their setter.
void readField(const TypeInfo& type, const FieldInfo* f, void* instance, const std::string& key,
               const json& value, ValueResolver& r, const std::string& where, ValueErrors& errors) {
    // A good plain value is read without making the text of its place (one
    // allocation per field of every component of a scene); a bad one is
    // read again with it, for the problem.
    if (f && !f->isProperty() && isPlainValue(f->type.kind)) {
        static const std::string kNowhere;
        // Errors of this first attempt are dropped with the local object. A failed plain read has
        // written nothing, so the read at the end of the function can repeat it with the full
        // place.
        ValueErrors plain;
        readValue(f->type, f->address(instance), value, r, kNowhere, plain);
        if (plain.empty()) return;
    }
    // Places nest with dots: a where of "Door.lock" and a key of "code" give "Door.lock.code".
    const std::string at = where.empty() ? key : where + "." + key;
    if (!f) {
        errors.add(at, "unknown field of " + type.name);
        return;
    }
    if (f->isProperty()) {
        if (!f->set) {
            errors.add(at, "read-only field");
            return;
        }
        // Properties take scalars: read into a temporary, then set.
        std::string error;
        json tmp = value;
        // The key serves as a path of one step, so the property is looked up again from type and
        // instance, and its conversion rules stay in one place.
        if (!setFieldPath(type, instance, key, tmp, r, error)) {
            // The path's own errors start with the field name; `at` names it already.
            const std::string own = key + ": ";
            if (error.rfind(own, 0) == 0) error.erase(0, own.size());
            errors.add(at, error);
        }
        return;
    }
    readValue(f->type, f->address(instance), value, r, at, errors);
}

void readFields(const TypeInfo& type, void* instance, const json& fields, ValueResolver& r,
                const std::string& where, ValueErrors& errors) {
    if (!fields.is_object()) {
        errors.add(where, "\"fields\" must be an object");
        return;
    }
    // nlohmann::json iterates keys in sorted order, so property setters run alphabetically and not
    // as written in the data. A setter must not count on another field having been read before it.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        readField(type, type.findField(it.key()), instance, it.key(), it.value(), r, where, errors);
}

namespace {

// One part of a path. An empty name marks an index step, so parsePath must not produce a field
// step with an empty name.
struct PathStep {
    std::string name; // field name, or empty for an index step
    size_t index = 0;
};

// Splits a path into steps: "items[2].name" becomes the field items, index 2 and the field name.
// Dots are skipped wherever they stand, so "a..b" reads the same as "a.b".
bool parsePath(std::string_view path, std::vector<PathStep>& steps, std::string& error) {
    size_t i = 0;
    while (i < path.size()) {
        if (path[i] == '.') {
            ++i;
            continue;
        }
        if (path[i] == '[') {
            const size_t close = path.find(']', i);
            if (close == std::string_view::npos) {
                error = "unclosed '[' in field path";
                return false;
            }
            const std::string digits(path.substr(i + 1, close - i - 1));
            // At most nine digits pass, so the largest index is 999999999, which fits even a
            // 32-bit unsigned long and keeps stoul from throwing. Signs and spaces are refused by
            // the digit test.
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
                digits.size() > 9) {
                error = "bad index \"" + digits + "\" in field path";
                return false;
            }
            steps.push_back({"", std::stoul(digits)});
            i = close + 1;
            continue;
        }
        // The current character is neither '.' nor '[', so the name found here has at least one
        // character.
        size_t end = path.find_first_of(".[", i);
        if (end == std::string_view::npos) end = path.size();
        steps.push_back({std::string(path.substr(i, end - i)), 0});
        i = end;
    }
    // A path has to start with a field name, since the root is an instance and not a list: "[0].x"
    // is refused.
    if (steps.empty() || steps.front().name.empty()) {
        error = "empty field path";
        return false;
    }
    return true;
}

// Walks to the value a path names; `prop` is set when it ends on a property.
struct PathTarget {
    // Either addr or prop is set after a successful walk. The pointers lead into the registry and
    // the live instance, so use them before a list on the way is resized.
    const ValueType* type = nullptr;
    void* addr = nullptr;
    const FieldInfo* prop = nullptr;
    void* propInstance = nullptr;
};

// Steps into a record, or through a reference to the object, component or
// asset it names, so that "Details.count" reads the shared item's count.
bool enterValue(const ValueType& vt, void* addr, const std::string& name, const TypeInfo*& type,
                void*& inst, std::string& error) {
    // Stays null both for an empty reference and for kinds that cannot be entered; isRef below
    // separates the two for the message.
    Object* target = nullptr;
    switch (vt.kind) {
    case ValueKind::Record:
        // An unregistered record has no fields to look up, so it falls through to the same error
        // as a plain value.
        if (!vt.target()) break;
        type = vt.target();
        inst = addr;
        return true;
    case ValueKind::ObjectRef:
        target = static_cast<Ref<GameObject>*>(addr)->get();
        break;
    case ValueKind::TransformRef: {
        Transform* t = static_cast<Ref<Transform>*>(addr)->get();
        target = t ? &t->gameObject() : nullptr;
        break;
    }
    case ValueKind::ComponentRef:
        target = static_cast<Ref<Component>*>(addr)->get();
        break;
    case ValueKind::AssetRef:
        target = *static_cast<DataAsset**>(addr);
        break;
    default:
        break;
    }
    const bool isRef = vt.kind == ValueKind::ObjectRef || vt.kind == ValueKind::TransformRef ||
                       vt.kind == ValueKind::ComponentRef || vt.kind == ValueKind::AssetRef;
    if (!isRef) {
        error = "\"" + name + "\": not a record";
        return false;
    }
    if (!target) {
        error = "\"" + name + "\": the reference is empty";
        return false;
    }
    // Uses the object's actual type, not the declared type of the reference, so fields of a
    // derived component or asset can be reached.
    type = TypeRegistry::global().typeOf(*target);
    if (!type) {
        error = "\"" + name + "\": unregistered type";
        return false;
    }
    // The accessors cast this void* back to Object*, so it has to be passed on in that form. A
    // record, above, hands over its own address instead.
    inst = instancePointer(target);
    return true;
}

// Follows the steps with two pairs of state: type and inst say where the next name is looked up,
// vt and addr say which value has been reached. A value is entered when another name follows, so a
// path ending on a reference yields the reference itself, not the object behind it.
bool walk(const TypeInfo& root, void* instance, std::string_view path, PathTarget& out,
          std::string& error) {
    std::vector<PathStep> steps;
    if (!parsePath(path, steps, error)) return false;
    const TypeInfo* type = &root;
    void* inst = instance;
    const ValueType* vt = nullptr;
    void* addr = nullptr;
    for (size_t s = 0; s < steps.size(); ++s) {
        const PathStep& step = steps[s];
        if (!step.name.empty()) {
            // On the first step no value has been reached yet, and the name is looked up in the
            // root instance.
            if (vt) {
                if (!enterValue(*vt, addr, step.name, type, inst, error)) return false;
            }
            const FieldInfo* f = type->findField(step.name);
            if (!f) {
                error = "unknown field \"" + step.name + "\" of " + type->name;
                return false;
            }
            if (f->isProperty()) {
                // A getter produces a temporary without an address, so a further name or index has
                // nothing to step into, even when the property is a vector or a reference.
                if (s + 1 != steps.size()) {
                    error = "\"" + step.name + "\" has no parts";
                    return false;
                }
                out.prop = f;
                out.propInstance = inst;
                out.type = &f->type;
                return true;
            }
            vt = &f->type;
            addr = f->address(inst);
        } else {
            if (!vt || vt->kind != ValueKind::List) {
                error = "index on a value that is not a list";
                return false;
            }
            const size_t n = vt->listSize(addr);
            // Checked here because listAt does not test its index. For a list of three, index 2 is
            // the last one accepted.
            if (step.index >= n) {
                error = "index " + std::to_string(step.index) + " out of range (size " +
                        std::to_string(n) + ")";
                return false;
            }
            // addr has to be updated before vt, since this line still needs the list's own
            // functions.
            addr = vt->listAt(addr, step.index);
            vt = vt->element.get();
        }
    }
    out.type = vt;
    out.addr = addr;
    return true;
}

// Reads the slot that toScalar filled for the same kind and gives the format writeValue uses for a
// stored field, so callers need not know whether a name is a field or a property. Kinds that
// toScalar does not support give null.
json scalarToJson(const ValueType& t, const Scalar& s) {
    switch (t.kind) {
    case ValueKind::Bool:
        return s.b;
    case ValueKind::Int:
        return s.i;
    case ValueKind::Float:
        return s.f;
    case ValueKind::String:
        return s.s;
    case ValueKind::Vec2:
        return json::array({s.v.x, s.v.y});
    case ValueKind::Vec3:
        return json::array({s.v.x, s.v.y, s.v.z});
    case ValueKind::Color:
        return json::array({s.v.x, s.v.y, s.v.z, s.v.w});
    case ValueKind::Enum: {
        const EnumInfo* e = t.enumInfo();
        const char* n = e ? e->nameOf(s.i) : nullptr;
        return n ? json(n) : json(s.i);
    }
    case ValueKind::ObjectRef: {
        GameObject* o = s.object.get();
        return o ? json(o->path()) : json(nullptr);
    }
    default:
        return nullptr;
    }
}

} // namespace

bool getFieldPath(const TypeInfo& type, void* instance, std::string_view path, json& out,
                  std::string& error) {
    // A value-returning operation with no argument reads like a field ("isPlaying").
    if (path.find_first_of(".[") == std::string_view::npos && !type.findField(path))
        if (const MethodInfo* m = type.findMethod(path, ArgKind::None);
            m && !m->resultName().empty() && type.kind != TypeKind::Record) {
            // Parsing is possible because a non-empty result name means that the call returns JSON
            // text. Records are excluded above because the cast to Object* would be wrong for
            // them. A field of the same name takes precedence.
            out = json::parse(m->call(static_cast<Object*>(instance), Arg{}));
            return true;
        }
    PathTarget target;
    if (!walk(type, instance, path, target, error)) return false;
    if (target.prop) {
        // The getter fills one slot of this fresh Scalar, and target.type tells the conversion
        // which one.
        Scalar s;
        target.prop->get(target.propInstance, s);
        out = scalarToJson(*target.type, s);
        return true;
    }
    out = writeValue(*target.type, target.addr);
    return true;
}

// Finds the instance a path leads into, for callers that want to work on its members. It walks to
// the last value and then enters it, so the path must end on a registered record or on a reference
// that is set.
bool locateMember(const TypeInfo& type, void* instance, std::string_view path,
                  const TypeInfo*& outType, void*& outInstance, std::string& error) {
    PathTarget target;
    if (!walk(type, instance, path, target, error)) return false;
    // A property has no address that enterValue could step into, so it is refused even when its
    // value is an object reference.
    if (target.prop) {
        error = "\"" + std::string(path) + "\": not a record";
        return false;
    }
    return enterValue(*target.type, target.addr, std::string(path), outType, outInstance, error);
}

// Converts the JSON and stores it at the path, reporting just the first problem. For a property,
// the setter runs after the whole value has been converted, so a bad value does not reach it.
bool setFieldPath(const TypeInfo& type, void* instance, std::string_view path, const json& value,
                  ValueResolver& r, std::string& error) {
    PathTarget target;
    if (!walk(type, instance, path, target, error)) return false;
    if (target.prop) {
        if (!target.prop->set) {
            error = "\"" + std::string(path) + "\" is read-only";
            return false;
        }
        // Read into a scratch value of the property's type, then hand it over.
        Scalar s;
        ValueErrors errors;
        const ValueType& t = *target.type;
        // Each case has to fill the slot that fromScalar reads for the same kind; a mismatch would
        // hand the setter a default value.
        switch (t.kind) {
        case ValueKind::Bool:
            readValue(t, &s.b, value, r, std::string(path), errors);
            break;
        case ValueKind::Int:
        case ValueKind::Enum: {
            if (t.kind == ValueKind::Enum) {
                const EnumInfo* e = t.enumInfo();
                // Enums are converted here and not by readValue, because enumSet writes an object
                // of the real enum type while s.i is an int. With a one-byte enum it would set
                // just part of s.i.
                if (value.is_string() && e && e->valueOf(value.get<std::string>(), s.i)) break;
                if (!readInt32(value, s.i) || !e || !e->nameOf(s.i))
                    errors.add(std::string(path), "expected one of the names of " +
                                                      (e ? e->name : std::string("the enum")) +
                                                      ", got " + describe(value));
                break;
            }
            readValue(t, &s.i, value, r, std::string(path), errors);
            break;
        }
        case ValueKind::Float:
            readValue(t, &s.f, value, r, std::string(path), errors);
            break;
        case ValueKind::String:
            readValue(t, &s.s, value, r, std::string(path), errors);
            break;
        case ValueKind::Vec2: {
            // Read into a local Vec2 because the Scalar slot is a Vec4 of another type. After a
            // failed read the copy into s.v is harmless, since the errors check below returns
            // before the setter.
            Vec2 v;
            readValue(t, &v, value, r, std::string(path), errors);
            s.v = Vec4(v, 0, 0);
            break;
        }
        case ValueKind::Vec3: {
            Vec3 v;
            readValue(t, &v, value, r, std::string(path), errors);
            s.v = Vec4(v, 0);
            break;
        }
        case ValueKind::Color: {
            Color c;
            readValue(t, &c, value, r, std::string(path), errors);
            s.v = Vec4(c.r, c.g, c.b, c.a);
            break;
        }
        case ValueKind::ObjectRef: {
            Ref<GameObject> o;
            readValue(t, &o, value, r, std::string(path), errors);
            s.object = o;
            break;
        }
        default:
            errors.add(std::string(path), "cannot be set");
            break;
        }
        if (!errors.empty()) {
            error = errors.messages.front();
            return false;
        }
        target.prop->set(target.propInstance, s);
        return true;
    }
    ValueErrors errors;
    // Writes straight into the instance. When this reports an error for a list or record, the
    // parts that were good, and the list's new size, have already been applied.
    readValue(*target.type, target.addr, value, r, std::string(path), errors);
    if (!errors.empty()) {
        error = errors.messages.front();
        return false;
    }
    return true;
}

} // namespace tether
