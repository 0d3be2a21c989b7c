/*
 * Turns a JSON scenario into a checked Scenario and compares actual JSON values with expected
 * ones. parseScenario() walks the top-level settings, then hands each step to a StepChecker, which
 * picks the step's kind from the table in stepShapes(), refuses keys that kind does not take and
 * applies the kind's own rules. The first failure ends parsing with a message in the caller's
 * error string. Types, fields and methods are looked up in the global TypeRegistry, so they must
 * be registered before parsing. valuesMatch() and defaultTolerance() work on plain JSON and share
 * no state with the parser.
 */
#include "app/Scenario.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

#include "platform/reflect/TypeRegistry.h"

namespace tether::app {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr int64_t kMaxFrames = 100'000'000;
constexpr double kMaxTimeScale = 100;

// One row of the step table: the key that names the step, the kind it selects and its options. A
// name may also be an option in another row, as "seconds" is for stick and tap.
struct StepShape {
    const char* name;
    StepKind kind;
    std::vector<const char*> keys; // every other key the step may carry
};

// Built once on first use. StepChecker keeps pointers to rows while it picks one, so this must
// hand out the same vector and not a copy.
const std::vector<StepShape>& stepShapes() {
    static const std::vector<StepShape> shapes = {
        {"frames", StepKind::Frames, {}},
        {"seconds", StepKind::Seconds, {}},
        {"call", StepKind::Call, {"type", "method", "arg"}},
        {"set", StepKind::Set, {"type", "field", "value"}},
        {"get", StepKind::Get, {"type", "field"}},
        {"expect", StepKind::Expect, {"type", "field", "equals", "tolerance"}},
        {"key", StepKind::Key, {}},
        {"hold", StepKind::Hold, {}},
        {"release", StepKind::Release, {}},
        {"mouse_down", StepKind::MouseDown, {}},
        {"mouse_up", StepKind::MouseUp, {}},
        {"mouse_axes", StepKind::MouseAxes, {}},
        {"touches", StepKind::Touches, {}},
        {"click", StepKind::Click, {}},
        {"pointer", StepKind::Pointer, {"event", "position"}},
        {"move", StepKind::Move, {"position"}},
        {"time_scale", StepKind::TimeScale, {}},
        {"destroy", StepKind::Destroy, {"type"}},
        {"sdk", StepKind::Sdk, {}},
        {"stick", StepKind::Stick, {"seconds", "on"}},
        {"look", StepKind::Look, {}},
        {"look_at", StepKind::LookAt, {"within", "timeout"}},
        {"walk_to", StepKind::WalkTo, {"within", "timeout", "on"}},
        {"tap", StepKind::Tap, {"seconds"}},
        {"until", StepKind::Until, {"type", "field", "equals", "tolerance", "timeout"}},
        {"expect_pref", StepKind::ExpectPref, {"equals"}},
    };
    return shapes;
}

// Notes for readers of the file, accepted anywhere.
bool isNote(const std::string& key) {
    return key == "comment" || key == "description" || (!key.empty() && key[0] == '_');
}

std::string kindList() {
    std::string out;
    for (const StepShape& s : stepShapes())
        out += (out.empty() ? "" : ", ") + std::string(s.name);
    return out;
}

// Accepts exactly n finite numbers that also fit a float, so 1e39 is refused although a double
// holds it. A list of the wrong length fails here, before callers index into it.
bool isNumberList(const json& j, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (const json& e : j)
        if (!e.is_number() || !std::isfinite(e.get<double>()) ||
            std::fabs(e.get<double>()) > std::numeric_limits<float>::max())
            return false;
    return true;
}

// Judges by how the JSON number is stored, not by its value: 2 passes, while 2.0 is a
// floating-point number and fails.
bool isInt(const json& j) {
    return j.is_number_integer() || j.is_number_unsigned();
}

// The first name of a field path: "Left" of "Left.Line.width", "points" of "points[2]".
std::string firstSegment(const std::string& path) {
    return path.substr(0, path.find_first_of(".["));
}

// Checks one step and fills in its kind, name, path, type and member as it goes, so a failed check
// can leave the Step partly filled. Options such as "value", "tolerance" or "timeout" are looked
// at in place and not copied; they remain in the step's JSON.
class StepChecker {
  public:
    StepChecker(const json& j, Step& step, std::string& error)
        : m_j(j), m_step(step), m_error(error) {}

    bool check() {
        if (!m_j.is_object()) return fail("a step is an object such as {\"frames\": 1}");
        // A step names one kind; a key such as "seconds" may also be an
        // option of another kind ({"stick": [0, 1], "seconds": 2}).
        std::vector<const StepShape*> named;
        for (const StepShape& s : stepShapes())
            if (m_j.contains(s.name)) named.push_back(&s);
        if (named.empty()) return fail("names no step; a step is one of " + kindList());
        const StepShape* shape = nullptr;
        // Picks the named kind that accepts all the other named kinds as options. For {"stick":
        // [0, 1], "seconds": 2} the seconds row takes no options and drops out, while the stick
        // row lists "seconds" and wins. {"frames": 1, "seconds": 1} leaves no winner. No two rows
        // in the table list each other, so at most one can win.
        for (const StepShape* s : named) {
            bool takesTheOthers = true;
            for (const StepShape* other : named)
                takesTheOthers = takesTheOthers && (other == s || takes(*s, other->name));
            if (takesTheOthers) shape = s;
        }
        // A lone name wins the loop above unopposed, so at least two names exist here and named[1]
        // is valid.
        if (!shape)
            return fail("has both \"" + std::string(named[0]->name) + "\" and \"" + named[1]->name +
                        "\"");
        // Must be set before checkKind(): the switch reads the kind, and value() and objectPath()
        // look up the JSON by the name.
        m_step.kind = shape->kind;
        m_step.name = shape->name;
        for (auto it = m_j.begin(); it != m_j.end(); ++it) {
            const std::string& key = it.key();
            if (key == shape->name || isNote(key)) continue;
            if (!takes(*shape, key)) return fail("unknown key \"" + key + "\"");
        }
        return checkKind();
    }

  private:
    static bool takes(const StepShape& shape, const std::string& key) {
        for (const char* k : shape.keys)
            if (key == k) return true;
        return false;
    }
    bool fail(const std::string& what) {
        m_error = what;
        return false;
    }
    // A const lookup of a missing key is not allowed by the JSON library, so this relies on
    // check() having chosen a name that the step contains.
    const json& value() const { return m_j[m_step.name]; }
    bool requireString(const char* key, std::string& out) {
        if (!m_j.contains(key)) return fail("needs \"" + std::string(key) + "\"");
        if (!m_j[key].is_string() || m_j[key].get<std::string>().empty())
            return fail("\"" + std::string(key) + "\" must be a non-empty text");
        out = m_j[key].get<std::string>();
        return true;
    }
    // The path is the value of the step's own key, as in {"click": "/Root/Child"}. Whether such an
    // object exists is not looked up here.
    bool objectPath() {
        if (!requireString(m_step.name.c_str(), m_step.path)) return false;
        if (m_step.path[0] != '/')
            return fail("\"" + m_step.path + "\" is not an object path (\"/Root/Child\")");
        return true;
    }
    // Sets m_step.type, which field() and the method lookup dereference, so it has to succeed
    // before they run. Without "type" the step addresses the game object itself; a named type must
    // be of kind Component or Object.
    bool typeOf() {
        const TypeRegistry& r = TypeRegistry::global();
        if (!m_j.contains("type")) {
            m_step.type = &r.gameObjectType();
            return true;
        }
        std::string name;
        if (!requireString("type", name)) return false;
        const TypeInfo* t = r.find(name);
        if (!t) return fail("unknown type \"" + name + "\"");
        if (t->kind != TypeKind::Component && t->kind != TypeKind::Object)
            return fail("\"" + name + "\" is not a component type");
        m_step.type = t;
        return true;
    }
    // Accepts a real field, or a method looked up with ArgKind::None whose result has a name. The
    // method form needs a bare name: in "a.b" the first segment "a" must be a field. Later
    // segments are not checked here, so "points[2].x" is judged by "points" alone.
    bool field() {
        if (!requireString("field", m_step.member)) return false;
        const std::string first = firstSegment(m_step.member);
        const MethodInfo* reader = m_step.type->findMethod(first, ArgKind::None);
        const bool readsResult = first == m_step.member && reader && !reader->resultName().empty();
        if (!m_step.type->findField(first) && !readsResult)
            return fail("unknown field \"" + firstSegment(m_step.member) + "\" on " +
                        m_step.type->name);
        return true;
    }
    bool point(const char* key, size_t n, bool required) {
        if (!m_j.contains(key)) return required ? fail("needs \"" + std::string(key) + "\"") : true;
        if (!isNumberList(m_j[key], n))
            return fail("\"" + std::string(key) + "\" must be a list of " + std::to_string(n) +
                        " numbers");
        return true;
    }
    // An absent optional key passes. Writing the test as !(v > 0) also refuses NaN, for which a
    // plain v <= 0 would be false.
    bool positive(const char* key, double most, bool required) {
        if (!m_j.contains(key)) return required ? fail("needs \"" + std::string(key) + "\"") : true;
        const json& v = m_j[key];
        if (!v.is_number() || !(v.get<double>() > 0) || v.get<double>() > most)
            return fail("\"" + std::string(key) + "\" must be a number above 0, at most " +
                        json(most).dump());
        return true;
    }
    bool duration(const char* key, bool required) {
        if (!m_j.contains(key)) return required ? fail("needs \"" + std::string(key) + "\"") : true;
        const json& v = m_j[key];
        if (!v.is_number() || !(v.get<double>() >= 0) || v.get<double>() > 1e4)
            return fail("\"" + std::string(key) + "\" must be a number of seconds, 0 or more");
        return true;
    }
    // An object path, or a world point [x, y, z].
    bool place() {
        if (isNumberList(value(), 3)) return true;
        if (value().is_string() && !value().get<std::string>().empty() &&
            value().get<std::string>()[0] == '/') {
            m_step.path = value().get<std::string>();
            return true;
        }
        return fail("\"" + m_step.name +
                    "\" must be an object path (\"/Root/Child\") or a point [x, y, z]");
    }
    bool stickPath() {
        if (!m_j.contains("on")) return true;
        const json& on = m_j["on"];
        if (!on.is_string() || on.get<std::string>().empty() || on.get<std::string>()[0] != '/')
            return fail("\"on\" must be the path of the stick's object");
        return true;
    }
    bool keyName() {
        const json& k = value();
        if (!k.is_string() || k.get<std::string>().empty())
            return fail("\"" + m_step.name + "\" must name a key, e.g. \"H\"");
        return true;
    }
    bool mouseButton() {
        const json& b = value();
        // An unsigned value of 2^63 or more turns negative in the int64_t conversion, so the lower
        // bound catches it too.
        if (!isInt(b) || b.get<int64_t>() < 0 || b.get<int64_t>() > 2)
            return fail("\"" + m_step.name + "\" must be a mouse button 0, 1 or 2");
        return true;
    }
    bool touches() {
        const json& list = value();
        if (!list.is_array()) return fail("\"touches\" must be a list of touches");
        static const std::set<std::string> phases = {"began", "moved", "stationary", "ended",
                                                     "canceled"};
        // Each touch needs a phase, while id, position and delta may be left out. An empty list
        // passes. Messages use the zero-based index, such as touches[0] for the first touch.
        for (size_t i = 0; i < list.size(); ++i) {
            const json& t = list[i];
            const std::string at = "touches[" + std::to_string(i) + "]";
            if (!t.is_object()) return fail(at + " must be an object");
            for (auto it = t.begin(); it != t.end(); ++it) {
                const std::string& k = it.key();
                if (k != "id" && k != "phase" && k != "position" && k != "delta" && !isNote(k))
                    return fail(at + ": unknown key \"" + k + "\"");
            }
            if (t.contains("id") && !isInt(t["id"]))
                return fail(at + ": \"id\" must be an integer");
            if (!t.contains("phase") || !t["phase"].is_string() ||
                !phases.count(t["phase"].get<std::string>()))
                return fail(at +
                            ": \"phase\" must be one of began, moved, stationary, ended, canceled");
            for (const char* k : {"position", "delta"})
                if (t.contains(k) && !isNumberList(t[k], 2))
                    return fail(at + ": \"" + std::string(k) + "\" must be a list of 2 numbers");
        }
        return true;
    }

    bool timeScale() {
        const json& v = value();
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
            v.get<double>() > kMaxTimeScale)
            return fail("\"time_scale\" must be a number from 0 (paused) to " +
                        std::to_string(int(kMaxTimeScale)));
        return true;
    }
    // An object, or with "type" its first component of that type.
    bool destroyTarget() {
        if (!objectPath()) return false;
        // Returns before typeOf(), which would fill in the game object type for a missing "type";
        // m_step.type is not set when no component was named.
        if (!m_j.contains("type")) return true;
        if (!typeOf()) return false;
        if (m_step.type->kind != TypeKind::Component)
            return fail("\"type\" must name a component type");
        return true;
    }

    // Applies the rules of the chosen kind. The order within the && and || chains matters:
    // typeOf() comes before field() or findMethod(), which use m_step.type. A kind added to
    // stepShapes() needs a case here too, because a kind without one reaches the final return and
    // passes.
    bool checkKind() {
        switch (m_step.kind) {
        case StepKind::Frames:
            if (!isInt(value()) || value().get<int64_t>() < 0 ||
                value().get<int64_t>() > kMaxFrames)
                return fail("\"frames\" must be a whole number of frames, 0 or more");
            return true;
        case StepKind::Seconds:
            // This bound does not depend on the frame time; parseScenario() applies the frame
            // limit afterwards, once it can divide by dt.
            if (!value().is_number() || !std::isfinite(value().get<double>()) ||
                value().get<double>() < 0 || value().get<double>() > 1e6)
                return fail("\"seconds\" must be a number of seconds, 0 or more");
            return true;
        case StepKind::Call: {
            if (!objectPath() || !typeOf() || !requireString("method", m_step.member)) return false;
            // A dotted name reaches into a member; it is checked when the step runs.
            if (m_step.member.find('.') == std::string::npos &&
                !m_step.type->findMethod(m_step.member))
                return fail("unknown method \"" + m_step.member + "\" on " + m_step.type->name);
            return true;
        }
        case StepKind::Set:
            if (!objectPath() || !typeOf() || !field()) return false;
            // Presence is all that is tested: null passes, and a mismatch with the field's type is
            // not detected here.
            if (!m_j.contains("value")) return fail("needs \"value\"");
            return true;
        case StepKind::Get:
            return objectPath() && typeOf() && field();
        case StepKind::Expect:
            if (!objectPath() || !typeOf() || !field()) return false;
            if (!m_j.contains("equals")) return fail("needs \"equals\"");
            if (m_j.contains("tolerance") &&
                (!m_j["tolerance"].is_number() || !(m_j["tolerance"].get<double>() >= 0)))
                return fail("\"tolerance\" must be a number, 0 or more");
            return true;
        case StepKind::Key:
        case StepKind::Hold:
        case StepKind::Release:
            return keyName();
        case StepKind::MouseDown:
        case StepKind::MouseUp:
            return mouseButton();
        case StepKind::MouseAxes:
            if (!isNumberList(value(), 2)) return fail("\"mouse_axes\" must be [x, y]");
            return true;
        case StepKind::Touches:
            return touches();
        case StepKind::Click:
            return objectPath();
        case StepKind::Pointer: {
            if (!objectPath()) return false;
            std::string event;
            if (!requireString("event", event)) return false;
            if (event != "down" && event != "drag" && event != "up")
                return fail("\"event\" must be \"down\", \"drag\" or \"up\"");
            return point("position", 2, false);
        }
        case StepKind::Move:
            return objectPath() && point("position", 3, true);
        case StepKind::TimeScale:
            return timeScale();
        case StepKind::Destroy:
            return destroyTarget();
        case StepKind::Sdk:
            if (!value().is_object())
                return fail("\"sdk\" must be an object of simulator settings");
            return true;
        case StepKind::Stick:
            // The list test must come first because the next line indexes both entries. The margin
            // of 1e-6 lets rounded diagonals through: [0.7071068, 0.7071068] has length about
            // 1.00000003 and passes, while [1, 1] at about 1.414 is refused.
            if (!isNumberList(value(), 2) ||
                std::hypot(value()[0].get<double>(), value()[1].get<double>()) > 1 + 1e-6)
                return fail("\"stick\" must be a deflection [x, y] of length at most 1");
            return duration("seconds", true) && stickPath();
        case StepKind::Look:
            if (!isNumberList(value(), 2) || std::fabs(value()[0].get<double>()) > 1e6 ||
                std::fabs(value()[1].get<double>()) > 1e6)
                return fail("\"look\" must be a drag [dx, dy] in pixels");
            return true;
        case StepKind::LookAt:
            return place() && positive("within", 180, false) && positive("timeout", 1e4, false);
        case StepKind::WalkTo:
            return place() && positive("within", 1e4, false) && positive("timeout", 1e4, false) &&
                   stickPath();
        case StepKind::Tap:
            return objectPath() && duration("seconds", false);
        case StepKind::ExpectPref:
            if (!value().is_string() || value().get<std::string>().empty())
                return fail("\"expect_pref\" must name a stored key, e.g. \"chapter\"");
            // A missing "equals" and an explicit null differ: contains() is true for null, which
            // then passes as the expectation that the key was never stored.
            if (!m_j.contains("equals")) return fail("needs \"equals\"");
            if (!m_j["equals"].is_null() && !isInt(m_j["equals"]))
                return fail("\"equals\" must be a whole number, or null for a key never stored");
            return true;
        case StepKind::Until:
            if (!objectPath() || !typeOf() || !field()) return false;
            if (!m_j.contains("equals")) return fail("needs \"equals\"");
            if (m_j.contains("tolerance") &&
                (!m_j["tolerance"].is_number() || !(m_j["tolerance"].get<double>() >= 0)))
                return fail("\"tolerance\" must be a number, 0 or more");
            return positive("timeout", 1e4, false);
        }
        return true;
    }

    // References to the caller's objects, which must outlive the checker; parseScenario() uses it
    // as a temporary within one statement.
    const json& m_j;
    Step& m_step;
    std::string& m_error;
};

// Resolves a path from the scenario against its directory: with dir "tests", "../scenes/a.json"
// becomes "scenes/a.json". The cleanup works on the text and does not consult the disk. An
// absolute path is returned unchanged.
std::string relativeTo(const std::string& dir, const std::string& path) {
    fs::path p(path);
    return p.is_absolute() ? path : (fs::path(dir) / p).lexically_normal().string();
}

} // namespace

// The caller sets out.dir beforehand, since relative paths are resolved against it, and passes a
// fresh Scenario, because build files and steps are appended. On failure out may be partly filled.
// Some sections depend on earlier ones: "prefs_file" is read before "prefs_fresh", and "dt" before
// the steps.
bool parseScenario(const json& doc, Scenario& out, std::string& error) {
    auto fail = [&](const std::string& where, const std::string& what) {
        error = "\"" + where + "\": " + what;
        return false;
    };
    if (!doc.is_object()) {
        error = "a scenario is a JSON object with \"steps\"";
        return false;
    }
    static const std::set<std::string> topKeys = {"build",       "start", "prefs",  "dt",
                                                  "seed",        "sdk",   "screen", "prefs_file",
                                                  "prefs_fresh", "steps"};
    // "name" is accepted but not stored. The keys are checked before any value is read, so a
    // misspelt setting fails before out is changed.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!topKeys.count(it.key()) && !isNote(it.key()) && it.key() != "name")
            return fail(it.key(), "unknown key (known: build, start, prefs, dt, seed, sdk, screen, "
                                  "prefs_file, prefs_fresh, steps)");

    if (doc.contains("build")) {
        const json& b = doc["build"];
        if (!b.is_array() || b.empty()) return fail("build", "must be a list of scene files");
        out.customBuild = true;
        for (size_t i = 0; i < b.size(); ++i) {
            if (!b[i].is_string() || b[i].get<std::string>().empty())
                return fail("build", "entry " + std::to_string(i) + " must be a scene file name");
            std::string file = relativeTo(out.dir, b[i].get<std::string>());
            // The overload with an error code returns false for a missing or unreachable file,
            // where the plain one may throw.
            std::error_code ec;
            if (!fs::is_regular_file(file, ec))
                return fail("build", "no scene file " + b[i].get<std::string>() + " (looked at " +
                                         file + ")");
            out.buildFiles.push_back(file);
        }
    }
    if (doc.contains("start")) {
        const json& s = doc["start"];
        if (s.is_string() && !s.get<std::string>().empty())
            out.start = s.get<std::string>();
        else if (isInt(s) && s.get<int64_t>() >= 0 && s.get<int64_t>() < 1000)
            out.startIndex = s.get<int>();
        else
            return fail("start", "must be a scene name (or a build index)");
    }
    if (doc.contains("prefs")) {
        const json& p = doc["prefs"];
        if (!p.is_object()) return fail("prefs", "must be an object of key to integer");
        for (auto it = p.begin(); it != p.end(); ++it) {
            const json& v = it.value();
            // The upper bound is tested in the type the number is stored in. 2^64-1 becomes -1 as
            // int64_t and would pass both limits, but as uint64_t it exceeds 2147483647 and is
            // refused. After this, get<int>() loses nothing.
            if (!isInt(v) || v.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                (v.is_number_unsigned()
                     ? v.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())
                     : v.get<int64_t>() > std::numeric_limits<int32_t>::max()))
                return fail("prefs", "\"" + it.key() + "\" must be a 32-bit integer");
            out.prefs[it.key()] = v.get<int>();
        }
    }
    if (doc.contains("dt")) {
        const json& d = doc["dt"];
        if (!d.is_number() || !(d.get<double>() > 0) || !std::isfinite(d.get<double>()) ||
            d.get<double>() > 10)
            return fail("dt", "must be a frame time in seconds above 0 (e.g. 0.02)");
        out.dt = d.get<double>();
    }
    if (doc.contains("seed")) {
        const json& s = doc["seed"];
        if (!isInt(s) || (s.is_number_integer() && s.get<int64_t>() < 0))
            return fail("seed", "must be a whole number, 0 or more");
        out.seed = s.get<uint64_t>();
    }
    if (doc.contains("sdk")) {
        if (!doc["sdk"].is_object()) return fail("sdk", "must be an object of simulator settings");
        out.sdk = doc["sdk"];
    }
    if (doc.contains("screen")) {
        const json& s = doc["screen"];
        if (!s.is_array() || s.size() != 2 || !isInt(s[0]) || !isInt(s[1]) ||
            s[0].get<int64_t>() <= 0 || s[1].get<int64_t>() <= 0 || s[0].get<int64_t>() > 100000 ||
            s[1].get<int64_t>() > 100000)
            return fail("screen", "must be [width, height] in pixels");
        out.screenWidth = s[0].get<int>();
        out.screenHeight = s[1].get<int>();
    }
    if (doc.contains("prefs_file")) {
        const json& f = doc["prefs_file"];
        if (!f.is_string() || f.get<std::string>().empty())
            return fail("prefs_file", "must be a file path");
        out.prefsFile = relativeTo(out.dir, f.get<std::string>());
    }
    if (doc.contains("prefs_fresh")) {
        const json& f = doc["prefs_fresh"];
        if (!f.is_boolean()) return fail("prefs_fresh", "must be true or false");
        // False passes without a "prefs_file"; true needs one, read just above or already set by
        // the caller.
        if (f.get<bool>() && out.prefsFile.empty())
            return fail("prefs_fresh", "needs a \"prefs_file\" to start afresh");
        out.prefsFresh = f.get<bool>();
    }

    if (!doc.contains("steps")) {
        error = "a scenario needs \"steps\" (a list; it may be empty)";
        return false;
    }
    const json& steps = doc["steps"];
    if (!steps.is_array()) return fail("steps", "must be a list of steps");
    for (size_t i = 0; i < steps.size(); ++i) {
        Step step;
        step.number = static_cast<int>(i) + 1;
        step.spec = steps[i];
        std::string why;
        bool ok = StepChecker(steps[i], step, why).check();
        // Checked here, where the frame time is known: a frame count no run could finish.
        if (ok && step.kind == StepKind::Seconds &&
            std::round(steps[i]["seconds"].get<double>() / out.dt) > kMaxFrames) {
            why = "\"seconds\" at dt " + json(out.dt).dump() + " is more than " +
                  std::to_string(kMaxFrames) + " frames";
            ok = false;
        }
        if (!ok) {
            error = "step " + std::to_string(step.number) + " " + steps[i].dump() + ": " + why;
            // A long step, such as one with many touches, would bury the reason, so past 400
            // characters its JSON is dropped from the message.
            if (error.size() > 400) error = "step " + std::to_string(step.number) + ": " + why;
            return false;
        }
        out.steps.push_back(std::move(step));
    }
    return true;
}

namespace {
// A reference may be expected the way scene data writes it, {"ref": path}
// (with or without "type") or {"asset": key}; the trace shows it as the path
// or the key.
const json* referenceIn(const json& expected) {
    // Returns a pointer into expected, or null when it is not a reference. The sizes are exact, so
    // {"ref": "/A", "type": "T"} gives "/A" with the type ignored, while a "ref" next to some
    // other key is treated as an ordinary object.
    if (!expected.is_object()) return nullptr;
    if (expected.size() == 1 && expected.contains("asset")) return &expected["asset"];
    const bool typed = expected.size() == 2 && expected.contains("type");
    if (expected.contains("ref") && (expected.size() == 1 || typed)) return &expected["ref"];
    return nullptr;
}
} // namespace

bool valuesMatch(const json& actual, const json& expected, double tolerance) {
    // A reference is unwrapped only when actual is not an object; two objects are compared by
    // their members below, even if expected looks like a reference.
    if (!actual.is_object())
        if (const json* reference = referenceIn(expected)) return actual == *reference;
    if (actual.is_number() && expected.is_number())
        return std::fabs(actual.get<double>() - expected.get<double>()) <= tolerance;
    if (actual.is_array() && expected.is_array()) {
        if (actual.size() != expected.size()) return false;
        for (size_t i = 0; i < actual.size(); ++i)
            if (!valuesMatch(actual[i], expected[i], tolerance)) return false;
        return true;
    }
    if (actual.is_object() && expected.is_object()) {
        // Equal sizes plus every expected key being present in actual mean that the key sets are
        // the same, so an extra member fails.
        if (actual.size() != expected.size()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (!actual.contains(it.key()) || !valuesMatch(actual[it.key()], it.value(), tolerance))
                return false;
        return true;
    }
    // Text, booleans, null and pairs of different types end here and must be equal without
    // tolerance: the text "1" does not match the number 1.
    return actual == expected;
}

double defaultTolerance(const json& expected) {
    double largest = 0;
    if (expected.is_number()) largest = std::fabs(expected.get<double>());
    if (expected.is_array())
        for (const json& e : expected)
            if (e.is_number()) largest = std::max(largest, std::fabs(e.get<double>()));
    return 1e-5 * std::max(1.0, largest);
}

} // namespace tether::app
