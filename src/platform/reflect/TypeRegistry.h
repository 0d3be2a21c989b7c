/*
 * Turns C++ members and member functions into tables of type-erased accessors, usable by code that
 * holds just a name and an untyped pointer. A registration call on TypeRegistry adds a TypeInfo,
 * and a TypeBuilder then fills its fields and methods, from T::reflect or from calls chained on
 * the returned builder. The templates in detail choose, at compile time, the kind tag and the
 * casts for a member, argument or result type. Instances cross this boundary as void*, made from
 * an Object* for object types and from a T* for records, and both sides must keep to that
 * convention.
 */
#pragma once
// One registry of component, data-asset and plain-record types: factories,
// named fields and named operations. Scene data, scene events, delayed calls
// by name and the scenario runner all go through it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DataAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/reflect/Arg.h"
#include "platform/reflect/SceneEvent.h"

namespace tether {

class TypeRegistry;
class TypeInfo;

// Tells the codec which C++ type stands behind an untyped address and which optional parts of
// ValueType are filled in. A new kind needs a branch in valueTypeOf and a case in the codec
// switches that should accept it.
enum class ValueKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Enum,
    Mask,
    List,
    Record,
    ObjectRef,
    TransformRef,
    ComponentRef,
    AssetRef,
    Event,
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    // The codec takes a null result to mean that no enumerator has this value; it then refuses the
    // number on reading and writes it bare on output.
    const char* nameOf(int v) const;
    bool valueOf(std::string_view name, int& out) const;
};

/// The type of a field or list element, with the type-erased operations the
/// value codec needs. Referenced types resolve lazily, so registration order
/// does not matter.
struct ValueType {
    ValueKind kind = ValueKind::Int;
    // Stays typeid(void) for kinds that refer to no other type, such as Int or List.
    std::type_index cpp = typeid(void); // record, referenced component/asset, enum
    // Shared, so copies of a ValueType point to one element description. A list of lists nests a
    // second List here.
    std::shared_ptr<ValueType> element; // List
    // The three list functions are null unless kind is List, and the two enum functions below are
    // null unless kind is Enum, so check the kind before calling them.
    size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;
    int (*enumGet)(const void*) = nullptr;
    void (*enumSet)(void*, int) = nullptr;

    // Null when the type is not registered, which the codec tests for on use.
    const TypeInfo* target() const; // Record / ComponentRef / AssetRef
    const EnumInfo* enumInfo() const;
    std::string name() const;
};

/// A property value passed through getters and setters.
struct Scalar {
    // One slot is in use per value, picked by the property's kind: enums share i with integers,
    // while Vec2, Vec3 and Color share v. The other slots hold nothing meaningful.
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Vec4 v{0};
    Ref<GameObject> object;
};

struct FieldInfo {
    std::string name;
    ValueType type;
    /// Address of the member in an instance (Object* for objects, T* for
    /// records); null for a property.
    std::function<void*(void*)> address;
    // The void* follows the same convention as address, and the getter writes just the slot of
    // Scalar that belongs to type.
    std::function<void(void*, Scalar&)> get;       // property getter
    std::function<void(void*, const Scalar&)> set; // property setter; null: read-only
    bool isProperty() const { return !address; }
    bool readOnly() const { return isProperty() && !set; }
};

// One overload of an operation. Several entries may share a name and differ in arg, which is how
// the codec picks between, say, an int and a float version.
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::type_index argType = typeid(void); // for Component and Asset arguments
    /// For an operation of several arguments (`arg` is List): each one's kind
    /// and, for components and assets, its type.
    std::vector<ArgKind> params;
    // Runs parallel to params: entry i belongs to argument i and is typeid(void) where that
    // argument is not a pointer.
    std::vector<std::type_index> paramTypes;
    std::type_index resultType = typeid(void); // the pointee for a returned pointer
    /// The result's type name, "" when it returns nothing (resolved on use, so
    /// a type registered later is named too).
    std::string resultName() const;
    /// Calls the operation; returns its result as JSON text ("" when it
    /// returns nothing). Scene events and delayed calls ignore it.
    std::function<std::string(Object*, const Arg&)> call;
};

enum class TypeKind { Component, DataAsset, Record, Object };
const char* typeKindName(TypeKind kind);

class TypeInfo {
  public:
    std::string name;
    TypeKind kind = TypeKind::Component;
    const TypeInfo* base = nullptr;
    std::type_index cpp = typeid(void);
    uint32_t hooks = 0;
    std::function<std::unique_ptr<Object>()> create; // null for abstract types and records
    // Uses dynamic_cast, so an instance of a derived type counts as well. It is empty for records,
    // so test it before calling.
    std::function<bool(const Object*)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    /// Checks an instance's designer values and logs each bad one. Components
    /// run it when created; `tether check` runs it on every component it reads.
    std::function<void(const Object&)> validate;

    bool isAbstract() const { return !create; }
    /// Field or method of this type or a base.
    const FieldInfo* findField(std::string_view name) const;
    const MethodInfo* findMethod(std::string_view name) const;
    // Null when no overload takes this kind, which lets the codec go on to try a related kind.
    const MethodInfo* findMethod(std::string_view name, ArgKind arg) const;
    bool isA(const TypeInfo& other) const;
    /// Fields of the bases first, then this type's own.
    std::vector<const FieldInfo*> allFields() const;
    std::vector<const MethodInfo*> allMethods() const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
  public:
    TypeRegistry();
    /// The registry the running game uses (filled by registerAllTypes()).
    static TypeRegistry& global();

    template <class T, class Base = Component>
    TypeBuilder<T> component(const char* name);
    template <class T, class Base = Component>
    TypeBuilder<T> abstractComponent(const char* name);
    template <class T, class Base = DataAsset>
    TypeBuilder<T> asset(const char* name);
    template <class T>
    TypeBuilder<T> record(const char* name);
    template <class E>
    void enumeration(const char* name, std::vector<std::pair<std::string, int>> values) {
        auto e = std::make_unique<EnumInfo>(EnumInfo{name, std::move(values)});
        // Keyed by C++ type, so registering the same enum again replaces the earlier entry and
        // ends the life of the EnumInfo that findEnum may have handed out.
        m_enums[typeid(E)] = std::move(e);
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index cpp) const;
    const EnumInfo* findEnum(std::type_index cpp) const;
    /// Every type, in registration order.
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return m_types; }
    /// The pseudo-type of game objects themselves (methods such as SetActive).
    const TypeInfo& gameObjectType() const { return *m_gameObject; }

    /// The most derived registered type of an object.
    const TypeInfo* typeOf(const Object& o) const;

  private:
    template <class T>
    friend class TypeBuilder;
    TypeInfo& add(const char* name, TypeKind kind, std::type_index cpp, std::type_index base);
    // Held by unique_ptr so that a TypeInfo keeps its address while the vector grows: a
    // TypeBuilder keeps a reference to one, and the two maps below store plain pointers.
    std::vector<std::unique_ptr<TypeInfo>> m_types;
    // std::less<> allows a lookup by string_view without building a std::string first.
    std::map<std::string, TypeInfo*, std::less<>> m_byName;
    std::map<std::type_index, TypeInfo*> m_byCpp;
    std::map<std::type_index, std::unique_ptr<EnumInfo>> m_enums;
    std::map<std::type_index, std::type_index> m_pendingBase;
    TypeInfo* m_gameObject = nullptr;
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// Matches exact types first and general categories last, and recurses for list elements:
// std::vector<std::vector<float>> gives List, whose element is List, whose element is Float. A
// class that fits no earlier branch becomes a Record, and a type such as double stops the build.
template <class M>
ValueType valueTypeOf() {
    ValueType t;
    if constexpr (std::is_same_v<M, bool>)
        t.kind = ValueKind::Bool;
    else if constexpr (std::is_same_v<M, int>)
        t.kind = ValueKind::Int;
    else if constexpr (std::is_same_v<M, float>)
        t.kind = ValueKind::Float;
    else if constexpr (std::is_same_v<M, std::string>)
        t.kind = ValueKind::String;
    else if constexpr (std::is_same_v<M, Vec2>)
        t.kind = ValueKind::Vec2;
    else if constexpr (std::is_same_v<M, Vec3>)
        t.kind = ValueKind::Vec3;
    else if constexpr (std::is_same_v<M, Color>)
        t.kind = ValueKind::Color;
    else if constexpr (std::is_same_v<M, LayerMask>)
        t.kind = ValueKind::Mask;
    else if constexpr (std::is_same_v<M, SceneEvent>)
        t.kind = ValueKind::Event;
    else if constexpr (std::is_enum_v<M>) {
        t.kind = ValueKind::Enum;
        t.cpp = typeid(M);
        // Enum values cross the codec as int whatever their underlying type is, because these two
        // lambdas know the real size of M.
        t.enumGet = [](const void* p) { return static_cast<int>(*static_cast<const M*>(p)); };
        t.enumSet = [](void* p, int v) { *static_cast<M*>(p) = static_cast<M>(v); };
    } else if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        t.kind = ValueKind::List;
        t.element = std::make_shared<ValueType>(valueTypeOf<E>());
        t.listSize = [](const void* p) { return static_cast<const M*>(p)->size(); };
        // Growing keeps the old elements and value-initialises the new ones, so the element type
        // must be default-constructible.
        t.listResize = [](void* p, size_t n) { static_cast<M*>(p)->resize(n); };
        // The address holds until the next resize. No bounds are checked here, so the caller
        // compares with listSize first. A std::vector<bool> does not compile, as its elements have
        // no address of their own.
        t.listAt = [](void* p, size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
    } else if constexpr (IsRef<M>::value) {
        using R = typename IsRef<M>::Target;
        if constexpr (std::is_same_v<R, GameObject>)
            t.kind = ValueKind::ObjectRef;
        else if constexpr (std::is_same_v<R, Transform>)
            t.kind = ValueKind::TransformRef;
        else {
            static_assert(std::is_base_of_v<Component, R>, "Ref fields name components");
            t.kind = ValueKind::ComponentRef;
            t.cpp = typeid(R);
        }
    } else if constexpr (std::is_pointer_v<M>) {
        using R = std::remove_pointer_t<M>;
        static_assert(std::is_base_of_v<DataAsset, R>, "pointer fields name data assets");
        t.kind = ValueKind::AssetRef;
        t.cpp = typeid(R);
    } else {
        static_assert(std::is_class_v<M>, "unsupported field type");
        // A class that was not registered still compiles as a record; the lack shows at run time,
        // when target() finds nothing.
        t.kind = ValueKind::Record;
        t.cpp = typeid(M);
    }
    return t;
}

// Stores v in the slot from which fromScalar<P> reads it back. The two must stay in step with each
// other and with the codec's own switches over Scalar. Vec2(3, 4) is stored as (3, 4, 0, 0).
template <class P>
void toScalar(const P& v, Scalar& s) {
    if constexpr (std::is_same_v<P, bool>)
        s.b = v;
    else if constexpr (std::is_same_v<P, int>)
        s.i = v;
    else if constexpr (std::is_same_v<P, float>)
        s.f = v;
    else if constexpr (std::is_same_v<P, std::string>)
        s.s = v;
    else if constexpr (std::is_same_v<P, Vec2>)
        s.v = Vec4(v, 0, 0);
    else if constexpr (std::is_same_v<P, Vec3>)
        s.v = Vec4(v, 0);
    else if constexpr (std::is_same_v<P, Color>)
        s.v = Vec4(v.r, v.g, v.b, v.a);
    else if constexpr (std::is_enum_v<P>)
        s.i = static_cast<int>(v);
    else if constexpr (std::is_same_v<P, Ref<GameObject>>)
        s.object = v;
    else
        static_assert(sizeof(P) == 0, "unsupported property type");
}

// The final assertion depends on P, so it stops the build just when a property of an unsupported
// type is instantiated.
template <class P>
P fromScalar(const Scalar& s) {
    if constexpr (std::is_same_v<P, bool>)
        return s.b;
    else if constexpr (std::is_same_v<P, int>)
        return s.i;
    else if constexpr (std::is_same_v<P, float>)
        return s.f;
    else if constexpr (std::is_same_v<P, std::string>)
        return s.s;
    else if constexpr (std::is_same_v<P, Vec2>)
        return Vec2(s.v);
    else if constexpr (std::is_same_v<P, Vec3>)
        return Vec3(s.v);
    else if constexpr (std::is_same_v<P, Color>)
        return Color{s.v.x, s.v.y, s.v.z, s.v.w};
    else if constexpr (std::is_enum_v<P>)
        return static_cast<P>(s.i);
    else if constexpr (std::is_same_v<P, Ref<GameObject>>)
        return s.object;
    else
        static_assert(sizeof(P) == 0, "unsupported property type");
}

// Const and references are stripped first, so const std::string& counts as String. GameObject and
// Transform, by pointer or by Ref, share the kind Object, and argValue later produces the right
// one. Numbers match exactly: a double or enum parameter does not compile.
template <class A>
constexpr ArgKind argKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<D, GameObject*> || std::is_same_v<D, Transform*> ||
                       std::is_same_v<D, Ref<GameObject>> || std::is_same_v<D, Ref<Transform>>)
        return ArgKind::Object;
    else if constexpr (std::is_pointer_v<D> &&
                       std::is_base_of_v<Component, std::remove_pointer_t<D>>)
        return ArgKind::Component;
    else if constexpr (std::is_pointer_v<D> &&
                       std::is_base_of_v<DataAsset, std::remove_pointer_t<D>>)
        return ArgKind::Asset;
    else if constexpr (std::is_same_v<D, Vec3>)
        return ArgKind::Vec3;
    else
        static_assert(sizeof(D) == 0, "unsupported argument type");
}

template <class A>
std::type_index argTypeOf() {
    using D = std::remove_cvref_t<A>;
    // The codec uses this type for the kinds Component and Asset; for an Object argument it is
    // recorded but not consulted.
    if constexpr (std::is_pointer_v<D>)
        return typeid(std::remove_pointer_t<D>);
    else
        return typeid(void);
}

// Picks the part of Arg that matches the parameter type. A string_view result does not own its
// text, so the Arg must stay alive during the call. A component or asset of another type turns
// into null through dynamic_cast, so a registered method has to cope with null pointers.
template <class A>
decltype(auto) argValue(const Arg& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return a.b;
    else if constexpr (std::is_same_v<D, int>)
        return a.i;
    else if constexpr (std::is_same_v<D, float>)
        return a.f;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return D(a.s);
    else if constexpr (std::is_same_v<D, Vec3>)
        return a.v;
    else if constexpr (std::is_same_v<D, GameObject*>)
        return a.object.get();
    else if constexpr (std::is_same_v<D, Ref<GameObject>>)
        return a.object;
    else if constexpr (std::is_same_v<D, Transform*>) {
        // An empty reference becomes a null Transform pointer; calling transform() on a null
        // object would be undefined.
        GameObject* o = a.object.get();
        return o ? &o->transform() : static_cast<Transform*>(nullptr);
    } else if constexpr (std::is_same_v<D, Ref<Transform>>)
        return Ref<Transform>(a.object);
    else if constexpr (argKindOf<A>() == ArgKind::Component)
        return dynamic_cast<D>(a.component.get());
    else
        return dynamic_cast<D>(a.asset);
}

/// Argument `i` of a call of several; an empty one when the call carries
/// fewer (a call by name with no argument), so nothing reads past the list.
const Arg& argItem(const Arg& a, size_t i);

std::string resultName(std::type_index t);

/// A result as JSON text: numbers, texts, vectors, and the path or key of a
/// returned object, component or data asset.
std::string encodeResult(bool v);
std::string encodeResult(int v);
std::string encodeResult(float v);
std::string encodeResult(const std::string& v);
std::string encodeResult(const Vec3& v);
std::string encodeResult(const Object* v);

// Runs f and encodes its result. Enums come out as their number, not their name. A result type
// without an encoding, such as Vec2, still runs the call but reports null.
template <class R, class F>
std::string callAndEncode(F&& f) {
    if constexpr (std::is_void_v<R>) {
        f();
        // Empty text is not valid JSON, so a caller that parses results must first check that the
        // method returns something, as getFieldPath does with resultName.
        return {};
    } else {
        using D = std::remove_cvref_t<R>;
        if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> ||
                      std::is_same_v<D, float> || std::is_same_v<D, std::string> ||
                      std::is_same_v<D, Vec3>)
            return encodeResult(static_cast<const D&>(f()));
        else if constexpr (std::is_enum_v<D>)
            return encodeResult(static_cast<int>(f()));
        else if constexpr (std::is_pointer_v<D> &&
                           std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>)
            return encodeResult(static_cast<const Object*>(f()));
        else {
            (void)f();
            return "null";
        }
    }
}

} // namespace detail

/// Declarative registration of one type's fields and operations.
template <class T>
class TypeBuilder {
  public:
    // Keeps references, so a builder must not outlive its registry. Repeating a field or method
    // name adds a second entry; it does not replace the first.
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : m_registry(registry), m_info(info) {}

    template <class M>
    TypeBuilder& field(const char* name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.type = detail::valueTypeOf<M>();
        // Captures the member pointer and applies it to the typed instance, so one void* function
        // can stand for a member of whatever type. A non-empty address is also what makes
        // isProperty() false.
        f.address = [member](void* self) -> void* { return &(address(self)->*member); };
        m_info.fields.push_back(std::move(f));
        return *this;
    }
    TypeBuilder& event(const char* name, SceneEvent T::*member) { return field(name, member); }

    /// A value read (and optionally written) through member functions.
    template <class G>
    TypeBuilder& property(const char* name, G getter) {
        using P = std::remove_cvref_t<decltype((std::declval<T&>().*getter)())>;
        // P is the getter's result without const and reference, so a getter returning const
        // std::string& yields a copy here. As no setter is passed on, the property is read-only.
        return computed<P>(name, [getter](T& self) { return P((self.*getter)()); });
    }
    template <class G, class S>
    TypeBuilder& property(const char* name, G getter, S setter) {
        using P = std::remove_cvref_t<decltype((std::declval<T&>().*getter)())>;
        // The new value arrives as const P&, so the setter may take its parameter by value or by
        // const reference.
        return computed<P>(
            name, [getter](T& self) { return P((self.*getter)()); },
            [setter](T& self, const P& v) { (self.*setter)(v); });
    }
    /// A value computed by functions of the instance.
    template <class P>
    TypeBuilder& computed(const char* name, std::function<P(T&)> get,
                          std::function<void(T&, const P&)> set = {}) {
        // address stays empty, which marks the entry as a property. A P that valueTypeOf knows but
        // toScalar does not, such as a vector, fails to compile.
        FieldInfo f;
        f.name = name;
        f.type = detail::valueTypeOf<P>();
        f.get = [get](void* self, Scalar& out) { detail::toScalar<P>(get(*address(self)), out); };
        if (set)
            f.set = [set](void* self, const Scalar& in) {
                set(*address(self), detail::fromScalar<P>(in));
            };
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    // C is deduced from the function pointer and may be a base of T, so a type can expose an
    // operation it inherits.
    template <class R, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& method(const char* name, R (C::*fn)()) {
        return addMethod<R>(name, ArgKind::None, typeid(void), [fn](Object* o, const Arg&) {
            return detail::callAndEncode<R>(
                [&] { return (address(static_cast<void*>(o))->*fn)(); });
        });
    }
    // A pointer to a const member function is a distinct type that the overload above does not
    // match.
    template <class R, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& method(const char* name, R (C::*fn)() const) {
        return addMethod<R>(name, ArgKind::None, typeid(void), [fn](Object* o, const Arg&) {
            return detail::callAndEncode<R>(
                [&] { return (address(static_cast<void*>(o))->*fn)(); });
        });
    }
    template <class R, class C, class A>
    requires std::is_base_of_v<C, T> TypeBuilder& method(const char* name, R (C::*fn)(A)) {
        return addMethod<R>(
            name, detail::argKindOf<A>(), detail::argTypeOf<A>(), [fn](Object* o, const Arg& a) {
                return detail::callAndEncode<R>(
                    [&] { return (address(static_cast<void*>(o))->*fn)(detail::argValue<A>(a)); });
            });
    }
    /// An operation of two arguments, called with a list `[a, b]`.
    template <class R, class C, class A, class B>
    requires std::is_base_of_v<C, T> TypeBuilder& method(const char* name, R (C::*fn)(A, B)) {
        addMethod<R>(name, ArgKind::List, typeid(void), [fn](Object* o, const Arg& a) {
            return detail::callAndEncode<R>([&] {
                return (address(static_cast<void*>(o))->*fn)(
                    detail::argValue<A>(detail::argItem(a, 0)),
                    detail::argValue<B>(detail::argItem(a, 1)));
            });
        });
        // back() is the entry that addMethod has just pushed, so nothing may be registered in
        // between. The codec converts item i of a list by params[i] and paramTypes[i].
        MethodInfo& m = m_info.methods.back();
        m.params = {detail::argKindOf<A>(), detail::argKindOf<B>()};
        m.paramTypes = {detail::argTypeOf<A>(), detail::argTypeOf<B>()};
        return *this;
    }
    /// The check of designer values that `tether check` runs (see TypeInfo::validate).
    TypeBuilder& validator(void (T::*check)() const) {
        // There is one check per type, and a second call replaces the first. The static_cast does
        // not test anything, so validate must be given a T or something derived from it.
        m_info.validate = [check](const Object& o) { (static_cast<const T&>(o).*check)(); };
        return *this;
    }
    /// An operation written as a free function of the instance.
    TypeBuilder& function(const char* name, std::function<void(T&, const Arg&)> fn,
                          ArgKind arg = ArgKind::None) {
        // The caller states the argument kind, because the std::function has no parameter type
        // from which to deduce it. The result is registered as void.
        return addMethod<void>(name, arg, typeid(void), [fn](Object* o, const Arg& a) {
            fn(*address(static_cast<void*>(o)), a);
            return std::string();
        });
    }

  private:
    // Instances of object types travel as Object*, records as T*.
    static T* address(void* self) {
        // A void* must be cast back to the type it was made from. Going through Object* lets the
        // compiler adjust the pointer when Object does not sit at the start of T; a direct cast
        // from void* to T* would skip that.
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(static_cast<Object*>(self));
        else
            return static_cast<T*>(self);
    }

    template <class R>
    TypeBuilder& addMethod(const char* name, ArgKind arg, std::type_index at,
                           std::function<std::string(Object*, const Arg&)> call) {
        MethodInfo m;
        m.name = name;
        m.arg = arg;
        m.argType = at;
        // A pointer result is recorded by its pointee without const, so const GameObject* and
        // GameObject* give the same result type.
        if constexpr (std::is_pointer_v<R>)
            m.resultType = typeid(std::remove_cv_t<std::remove_pointer_t<R>>);
        else
            m.resultType = typeid(std::remove_cvref_t<R>);
        m.call = std::move(call);
        m_info.methods.push_back(std::move(m));
        return *this;
    }

    TypeRegistry& m_registry;
    TypeInfo& m_info;
};

/// Runs T::reflect when T declares its own (a derived type may add nothing).
template <class T>
void reflectInto(TypeBuilder<T>& b) {
    // A derived class also finds its base's reflect by name, but one that takes TypeBuilder<Base>&
    // cannot accept this builder and is skipped. A reflect with a mistaken signature is skipped
    // just as quietly, so look there when fields do not appear.
    if constexpr (requires { T::reflect(b); }) T::reflect(b);
}

template <class T, class Base>
TypeBuilder<T> TypeRegistry::component(const char* name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<Base, T>);
    // The steps below add what T::reflect lists; members of Base are reached through the base
    // link, so Base needs a registration of its own.
    TypeInfo& info = add(name, TypeKind::Component, typeid(T), typeid(Base));
    info.hooks = hookMaskOf<T>();
    // make_unique<T> does not compile for an abstract T, so create stays empty and isAbstract() is
    // true.
    if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::make_unique<T>(); };
    info.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    TypeBuilder<T> b(*this, info);
    reflectInto(b);
    return b;
}

template <class T, class Base>
TypeBuilder<T> TypeRegistry::abstractComponent(const char* name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<Base, T>);
    // Leaves create unset, so isAbstract() holds even for a T that C++ could construct.
    TypeInfo& info = add(name, TypeKind::Component, typeid(T), typeid(Base));
    info.hooks = hookMaskOf<T>();
    info.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    TypeBuilder<T> b(*this, info);
    reflectInto(b);
    return b;
}

template <class T, class Base>
TypeBuilder<T> TypeRegistry::asset(const char* name) {
    static_assert(std::is_base_of_v<DataAsset, T> && std::is_base_of_v<Base, T>);
    // Data assets get no hook mask; hooks keeps its default of 0.
    TypeInfo& info = add(name, TypeKind::DataAsset, typeid(T), typeid(Base));
    if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::make_unique<T>(); };
    info.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    TypeBuilder<T> b(*this, info);
    reflectInto(b);
    return b;
}

template <class T>
TypeBuilder<T> TypeRegistry::record(const char* name) {
    // A record gets no base, create or isInstance, and its instances are passed as T* because T
    // need not derive from Object.
    TypeInfo& info = add(name, TypeKind::Record, typeid(T), typeid(void));
    TypeBuilder<T> b(*this, info);
    reflectInto(b);
    return b;
}

} // namespace tether
