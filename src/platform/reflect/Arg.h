#pragma once
#include <string>

#include "platform/core/Object.h"

namespace tether {

class GameObject;
class Component;
class DataAsset;

/// The argument kinds a registered operation may take.
enum class ArgKind { None, Bool, Int, Float, String, Object, Component, Asset };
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
};

} // namespace tether
