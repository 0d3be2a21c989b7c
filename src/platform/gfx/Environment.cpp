#include "platform/gfx/Environment.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace tether {

namespace {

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
            const auto& v = it.value();
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
                problems.push_back(where + ": expected a number >= 0");
            else
                out.fogDensity = v.get<float>();
        } else {
            problems.push_back(label + ": environment: unknown key \"" + k + "\"");
        }
    }
}

} // namespace tether
