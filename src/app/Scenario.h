#pragma once
// A scenario file read and checked up front, so that a scenario with a typo
// fails before it runs anything. docs/scenario-format.md is the reference.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tether {
class TypeInfo;
}

namespace tether::app {

enum class StepKind {
    Frames,
    Seconds,
    Call,
    Set,
    Get,
    Expect,
    Key,
    Hold,
    Release,
    MouseDown,
    MouseUp,
    MouseAxes,
    Touches,
    Click,
    Pointer,
    Move,
    TimeScale,
    Destroy,
    Sdk,
    // Input helpers: a player's intention played as finger touches.
    Stick,
    Look,
    LookAt,
    WalkTo,
    Tap,
    Until,
    ExpectPref,
};

struct Step {
    StepKind kind = StepKind::Frames;
    int number = 0;      // from 1, for messages
    std::string name;    // the step's own key: "call", "frames", ...
    nlohmann::json spec; // the step as written
    // For call / set / get / expect / until: the object path, the type whose
    // method or field is meant (the GameObject pseudo-type when no "type"
    // is given) and the method or field.
    std::string path;
    const TypeInfo* type = nullptr;
    std::string member;
};

struct Scenario {
    std::string file; // as given, for messages
    std::string dir;  // the folder relative paths start from
    bool customBuild = false;
    std::vector<std::string> buildFiles; // absolute or relative to cwd
    std::optional<std::string> start;    // scene name
    int startIndex = 0;                  // used when `start` is absent
    std::map<std::string, int> prefs;
    double dt = 1.0 / 60.0;
    uint64_t seed = 1;
    std::optional<nlohmann::json> sdk;
    int screenWidth = 1920;
    int screenHeight = 1080;
    std::string prefsFile;   // empty: the in-memory store
    bool prefsFresh = false; // the store file is removed before the run: a fresh install
    std::vector<Step> steps;
};

/// Checks the shape of the whole scenario: keys, value types, type, method
/// and field names. False with one line naming the place.
bool parseScenario(const nlohmann::json& doc, Scenario& out, std::string& error);

/// "equals" of an expect: numbers (and each number inside lists) within
/// `tolerance`, everything else exactly. References may be expected in their
/// scene-data form, `{"ref": path}` or `{"asset": key}`.
bool valuesMatch(const nlohmann::json& actual, const nlohmann::json& expected, double tolerance);

/// The tolerance an expect uses when it names none: small enough to tell
/// values apart, large enough to absorb single-precision rounding.
double defaultTolerance(const nlohmann::json& expected);

} // namespace tether::app
