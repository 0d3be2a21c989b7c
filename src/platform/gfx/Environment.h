#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"

namespace tether {

/// A scene's light and air ("environment" in scene data): the light that
/// reaches everything, and the fog that swallows what is far away.
struct EnvironmentSettings {
    Color ambientColor{0.08f, 0.08f, 0.1f, 1};
    Color fogColor{0.02f, 0.02f, 0.03f, 1};
    float fogDensity = 0.06f; // per scene unit, squared exponential; 0 turns fog off
    /// The player's flashlight: a spot light carried by the screen's camera.
    bool flashlight = true;
    Color flashlightColor{1, 0.95f, 0.85f, 1};
    float flashlightIntensity = 1.5f;
    float flashlightRange = 15; // scene units
    float flashlightAngle = 50; // full cone, degrees
};

/// Reads a scene's "environment" object; each bad key or value is one
/// problem located at `label`.
void readEnvironment(const nlohmann::json& j, const std::string& label, EnvironmentSettings& out,
                     std::vector<std::string>& problems);

} // namespace tether
