/*
 * Builds a description of registered types and prints it as JSON or as indented text. The
 * describe() function turns one type into a JSON object, and printTypes() either dumps the array
 * of those objects or passes each one to printText(). The text output reads the same keys back, so
 * a key renamed in describe() must be renamed in printText() too.
 */
#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "platform/core/Engine.h"
#include "platform/reflect/JsonText.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/reflect/ValueCodec.h"

namespace tether::app {

namespace {

using json = nlohmann::json;

std::string baseName(const TypeInfo& t) {
    if (t.base) return t.base->name;
    // The two root types have no base to report; without this test they would fall through to the
    // kind checks below.
    if (t.cpp == typeid(Component) || t.cpp == typeid(DataAsset)) return "";
    if (t.kind == TypeKind::Component) return "Component";
    if (t.kind == TypeKind::DataAsset) return "DataAsset";
    return "";
}

std::string argName(ArgKind kind, std::type_index type) {
    // An argument type the registry does not know falls through to the plain kind name.
    if (kind == ArgKind::Component || kind == ArgKind::Asset)
        if (const TypeInfo* t = TypeRegistry::global().find(type)) return t->name;
    return argKindName(kind);
}

// An operation of several arguments lists them: "int, int".
std::string argName(const MethodInfo& m) {
    // The loop reads params and paramTypes by the same index, so paramTypes must be at least as
    // long as params.
    if (m.arg != ArgKind::List) return argName(m.arg, m.argType);
    std::string out;
    for (size_t i = 0; i < m.params.size(); ++i)
        out += (i ? ", " : "") + argName(m.params[i], m.paramTypes[i]);
    return out;
}

// Defaults come from an instance made by the type's own factory; properties
// are computed from a live object, so they have none.
json describe(const TypeInfo& t) {
    std::unique_ptr<Object> instance;
    if (t.create) {
        // A factory that throws leaves the instance null, so the type is still listed but its
        // defaults become null.
        try {
            instance = t.create();
        } catch (const std::exception&) {
        }
    }
    // Explicit arrays make a type without fields print [] rather than null.
    json fields = json::array();
    for (const FieldInfo* f : t.allFields()) {
        json entry = {{"name", f->name}, {"type", f->type.name()}};
        // The value is read out of the temporary instance while it is still alive. The "enabled"
        // case is reached only when there is no instance or the field is a property.
        if (instance && !f->isProperty())
            entry["default"] = writeValue(f->type, f->address(instancePointer(instance.get())));
        else if (f->name == "enabled" && t.kind == TypeKind::Component)
            entry["default"] = true; // every component starts enabled
        else
            entry["default"] = nullptr;
        // This key exists only when true, so readers test for its presence; "default" is always
        // there, with null meaning none.
        if (f->readOnly()) entry["readOnly"] = true;
        fields.push_back(std::move(entry));
    }
    json methods = json::array();
    for (const MethodInfo* m : t.allMethods()) {
        json entry = {{"name", m->name}, {"arg", argName(*m)}};
        if (const std::string r = m->resultName(); !r.empty()) entry["returns"] = r;
        methods.push_back(std::move(entry));
    }
    // A missing factory marks a type as abstract, except for the Record and Object kinds, which
    // always report false.
    return {{"name", t.name},
            {"kind", typeKindName(t.kind)},
            {"base", baseName(t)},
            {"abstract", t.kind != TypeKind::Record && t.kind != TypeKind::Object && !t.create},
            {"fields", fields},
            {"methods", methods}};
}

void printText(const json& t) {
    std::string head = t["name"].get<std::string>() + " (" + t["kind"].get<std::string>();
    if (!t["base"].get<std::string>().empty()) head += ", base " + t["base"].get<std::string>();
    if (t["abstract"].get<bool>()) head += ", abstract";
    std::printf("%s)\n", head.c_str());
    if (!t["fields"].empty()) std::printf("  fields:\n");
    for (auto& f : t["fields"]) {
        std::string line =
            "    " + f["name"].get<std::string>() + ": " + f["type"].get<std::string>();
        if (!f["default"].is_null()) line += " = " + f["default"].dump();
        if (f.contains("readOnly")) line += " (read-only)";
        std::printf("%s\n", line.c_str());
    }
    if (!t["methods"].empty()) std::printf("  methods:\n");
    for (auto& m : t["methods"]) {
        const std::string arg = m["arg"].get<std::string>();
        // The argument name "none" prints as empty parentheses; an argument "int" with a result
        // "bool" gives "name(int) -> bool".
        std::string line =
            "    " + m["name"].get<std::string>() + "(" + (arg == "none" ? "" : arg) + ")";
        if (m.contains("returns")) line += " -> " + m["returns"].get<std::string>();
        std::printf("%s\n", line.c_str());
    }
}

} // namespace

int printTypes(const TypesOptions& options) {
    Engine engine; // some factories expect a running engine
    const TypeRegistry& registry = TypeRegistry::global();
    json out = json::array();
    if (!options.type.empty()) {
        const TypeInfo* t = registry.find(options.type);
        if (!t) {
            // The message goes to standard error, so standard output stays empty for a caller that
            // parses it.
            std::fprintf(stderr, "tether types: unknown type \"%s\"\n",
                         oneLine(options.type).c_str());
            return 1;
        }
        out.push_back(describe(*t));
    } else {
        for (auto& t : registry.types())
            out.push_back(describe(*t));
    }
    // A single requested type is still printed as an array, with one element.
    if (options.json) {
        std::printf("%s\n", out.dump(2).c_str());
        return 0;
    }
    for (size_t i = 0; i < out.size(); ++i) {
        if (i) std::printf("\n");
        printText(out[i]);
    }
    return 0;
}

} // namespace tether::app
