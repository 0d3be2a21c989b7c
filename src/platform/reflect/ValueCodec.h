#pragma once
// Reads and writes registered values as JSON: scene data, scenario `set`,
// `get` and `expect`, and the defaults that `tether types` prints.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/reflect/TypeRegistry.h"

namespace tether {

/// Resolves the references a value names.
class ValueResolver {
  public:
    virtual ~ValueResolver() = default;
    virtual GameObject* findObject(std::string_view path) = 0;
    virtual DataAsset* findAsset(std::string_view name) = 0;
};

/// Resolves against the live engine and the loaded assets.
class LiveResolver : public ValueResolver {
  public:
    GameObject* findObject(std::string_view path) override;
    DataAsset* findAsset(std::string_view name) override;
};

/// Problems found while reading, each with its place ("Field.sub[2]").
struct ValueErrors {
    std::vector<std::string> messages;
    void add(const std::string& where, const std::string& what) {
        messages.push_back(where + ": " + what);
    }
    bool empty() const { return messages.empty(); }
};

/// Reads `j` into the value at `addr` (see FieldInfo::address for what an
/// instance pointer is). On a problem the value keeps what it had.
void readValue(const ValueType& type, void* addr, const nlohmann::json& j, ValueResolver& r,
               const std::string& where, ValueErrors& errors);
nlohmann::json writeValue(const ValueType& type, const void* addr);

/// Reads every field named in `fields` (a JSON object) into `instance`.
void readFields(const TypeInfo& type, void* instance, const nlohmann::json& fields,
                ValueResolver& r, const std::string& where, ValueErrors& errors);

/// One entry of a "fields" object; `field` is type.findField(key), null when
/// the type has no such field.
void readField(const TypeInfo& type, const FieldInfo* field, void* instance, const std::string& key,
               const nlohmann::json& value, ValueResolver& r, const std::string& where,
               ValueErrors& errors);

/// A field by path ("Left.length", "points[2]", "Items[0].count").
bool getFieldPath(const TypeInfo& type, void* instance, std::string_view path, nlohmann::json& out,
                  std::string& error);
bool setFieldPath(const TypeInfo& type, void* instance, std::string_view path,
                  const nlohmann::json& value, ValueResolver& r, std::string& error);

/// The instance a member path leads to, for calling an operation on it: a
/// record field ("Left", a hand inside its controller) or what a reference
/// names ("Details", the shared item).
bool locateMember(const TypeInfo& type, void* instance, std::string_view path,
                  const TypeInfo*& outType, void*& outInstance, std::string& error);

/// Picks the overload of `name` that suits `arg` (absent: no argument) and
/// converts the argument.
const MethodInfo* resolveCall(const TypeInfo& type, std::string_view name,
                              const nlohmann::json* arg, ValueResolver& r, Arg& out,
                              std::string& error);

/// The instance pointer the field accessors expect for an object.
inline void* instancePointer(Object* o) {
    return static_cast<void*>(o);
}

} // namespace tether
