/*
 * Turns a scene's environment JSON into settings, one key at a time. Each key picks a reader,
 * which writes its setting only once the whole value has passed. A bad value therefore adds a
 * problem and leaves that setting as it was, and the keys after it are still read. Nothing is
 * reset first, so a key left out keeps what the caller passed in.
 */
#include "platform/gfx/Environment.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace tether {

namespace {

// All components are checked in a local array before `out` is touched, so a colour that fails
// halfway never leaves a mix of old and new. With three components alpha stays at the array's 1:
// [0, 0.5, 1] gives (0, 0.5, 1, 1).
bool readColor(const nlohmann::json& v, Color& out) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) return false;
        c[i] = v[i].get<float>();
        if (c[i] < 0) return false;
    }
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
}

bool readNumber(const nlohmann::json& v, float& out) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0) return false;
    out = v.get<float>();
    return true;
}

// false, true, or {"color", "intensity", "range", "spotAngle"}.
void readFlashlight(const nlohmann::json& j, const std::string& where, EnvironmentSettings& out,
                    std::vector<std::string>& problems) {
    if (j.is_boolean()) {
        out.flashlight = j.get<bool>();
        return;
    }
    if (!j.is_object()) {
        problems.push_back(where + ": expected false, true or an object");
        return;
    }
    // An object means on, even an empty one; only a plain false turns the flashlight off. Keys
    // missing from the object keep their earlier values.
    out.flashlight = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        bool ok = true;
        if (k == "color")
            ok = readColor(it.value(), out.flashlightColor);
        else if (k == "intensity")
            ok = readNumber(it.value(), out.flashlightIntensity);
        else if (k == "range")
            ok = readNumber(it.value(), out.flashlightRange);
        else if (k == "spotAngle")
            ok = readNumber(it.value(), out.flashlightAngle);
        else {
            problems.push_back(where + ": unknown key \"" + k + "\"");
            continue;
        }
        if (!ok)
            problems.push_back(where + "." + k +
                               (k == "color" ? ": expected a colour [r, g, b] or [r, g, b, a]"
                                             : ": expected a number >= 0"));
    }
}

} // namespace

void readEnvironment(const nlohmann::json& j, const std::string& label, EnvironmentSettings& out,
                     std::vector<std::string>& problems) {
    if (!j.is_object()) {
        problems.push_back(label + ": environment: expected an object");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const std::string where = label + ": environment." + k;
        if (k == "ambientColor" || k == "fogColor") {
            if (!readColor(it.value(), k == "ambientColor" ? out.ambientColor : out.fogColor))
                problems.push_back(where + ": expected a colour [r, g, b] or [r, g, b, a], "
                                           "each a number >= 0");
        } else if (k == "fogDensity") {
            if (!readNumber(it.value(), out.fogDensity))
                problems.push_back(where + ": expected a number >= 0");
        } else if (k == "flashlight") {
            // `where` already ends in ".flashlight", so problems inside the object are located as
            // "environment.flashlight.range" and the like.
            readFlashlight(it.value(), where, out, problems);
        } else {
            problems.push_back(label + ": environment: unknown key \"" + k + "\"");
        }
    }
}

} // namespace tether
