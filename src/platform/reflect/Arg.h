#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace tether {

class GameObject;
class Component;
class DataAsset;

/// The argument kinds a registered operation may take. `List` is an
/// operation of two or more arguments, each one of the other kinds.
enum class ArgKind { None, Bool, Int, Float, String, Object, Component, Asset, Vec3, List };
const char* argKindName(ArgKind kind);

/// One argument for a call by name (scene events, delayed calls, scenarios).
struct Arg {
    ArgKind kind = ArgKind::None;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Ref<GameObject> object;
    Ref<Component> component;
    DataAsset* asset = nullptr;
    Vec3 v{0};
    std::vector<Arg> items; // List: one per argument, in order
};

} // namespace tether
