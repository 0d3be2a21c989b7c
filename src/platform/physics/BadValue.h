/*
 * Turns a bad number or vector into short text and logs it under the path of the object that holds
 * it. Callers build the message, including what is used instead; nothing here changes the value.
 */
#pragma once
// Reports a designer value the physics components cannot use as one error
// line: "/Object/Path: Type.field: what".
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace tether {

// %g keeps six significant digits and drops trailing zeros, so -2.50 reads "-2.5".
inline std::string valueText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

inline std::string valueText(const Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return buf;
}

inline void reportBadValue(const Component& c, std::string_view type, std::string_view field,
                           std::string_view what) {
    std::string line = c.gameObject().path();
    line.append(": ").append(type).append(".").append(field).append(": ").append(what);
    Log::error(line);
}

} // namespace tether
