#include "app/ScenarioRunner.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Scenario.h"
#include "app/ScenarioInput.h"
#include "platform/adsdk/AdSdkSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/JsonText.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/reflect/ValueCodec.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/EventSystem.h"

namespace tether::app {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A fresh install: the store file and SQLite's journal beside it go. Only
// regular files are removed; a directory or device there is an error.
bool removeStoreFile(const std::string& path, std::string& error) {
    for (const std::string& p : {path, path + "-journal", path + "-wal", path + "-shm"}) {
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(p, ec);
        if (ec || !fs::exists(st)) continue;
        if (!fs::is_regular_file(st)) {
            error = p + " is not a store file";
            return false;
        }
        if (!fs::remove(p, ec)) {
            error = "cannot remove " + p + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// Turns log lines and trace events into trace lines stamped with the frame
// (from 1: what happens while the first scene loads belongs to frame 1) and
// the game time frame × dt.
class TraceWriter : public TraceSink, public LogSink {
  public:
    TraceWriter(const Engine& engine, double dt, bool quiet,
                std::function<void(const std::string&)> out)
        : m_engine(engine), m_dt(dt), m_quiet(quiet), m_out(std::move(out)) {}
    /// Tearing the run down is not part of it.
    void mute() { m_quiet = true; }

    void event(std::string_view members) override { line(members); }
    void write(LogLevel level, std::string_view message) override {
        line("\"log\":" + jsonQuote(message) + ",\"level\":\"" + logLevelName(level) + "\"");
    }

  private:
    void line(std::string_view members) {
        if (m_quiet) return;
        const int64_t frame = std::max<int64_t>(1, m_engine.frameCount());
        const double t = std::round(static_cast<double>(frame) * m_dt * 1e6) / 1e6;
        std::string text = "{\"frame\":" + std::to_string(frame) + ",\"t\":" + json(t).dump();
        if (!members.empty()) text += ",";
        text += members;
        text += "}";
        m_out(text);
    }
    const Engine& m_engine;
    double m_dt;
    bool m_quiet;
    std::function<void(const std::string&)> m_out;
};

// The scene name a scene file declares; its file name when it declares none.
std::string sceneNameOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    json doc = json::parse(in, nullptr, false);
    if (doc.is_object() && doc.contains("scene") && doc["scene"].is_string())
        return doc["scene"].get<std::string>();
    return fs::path(file).stem().string();
}

// Game values are single precision: print 1.6f as 1.6, not 1.600000023841858.
void tidyFloats(json& j) {
    if (j.is_number_float()) {
        // fmt, not std::to_chars: the browser's C++ library has no float to_chars.
        char buf[32];
        auto end = fmt::format_to_n(buf, sizeof buf - 1, "{}", static_cast<float>(j.get<double>()));
        *end.out = '\0';
        j = std::strtod(buf, nullptr);
    } else if (j.is_structured()) {
        for (json& e : j)
            tidyFloats(e);
    }
}

Vec2 vec2Of(const json& j) {
    return Vec2(j[0].get<float>(), j[1].get<float>());
}

TouchPhase phaseOf(const std::string& name) {
    if (name == "began") return TouchPhase::Began;
    if (name == "moved") return TouchPhase::Moved;
    if (name == "stationary") return TouchPhase::Stationary;
    if (name == "ended") return TouchPhase::Ended;
    return TouchPhase::Canceled;
}

class Run {
  public:
    Run(const Scenario& scenario, const RunSettings& settings)
        : m_sc(scenario), m_settings(settings), m_engine(std::make_unique<Engine>()),
          m_trace(*m_engine, scenario.dt, settings.quiet, settings.traceLine),
          m_fingers(
              *m_engine, [this] { stepFrame(); }, scenario.dt) {}

    ~Run() {
        // Leave nothing of this run behind for the next one in the same process,
        // and print nothing of the teardown (onDestroy hooks may log).
        m_trace.mute();
        if (m_settings.teardown) m_settings.teardown();
        InputFeed::reset();
        m_engine.reset();
        PrefStore::use(nullptr);
        Trace::setSink(nullptr);
        Log::removeSink(&m_trace);
    }

    int execute() {
        Log::addSink(&m_trace);
        Trace::setSink(&m_trace);
        std::string error;
        if (!setUp(error)) return fail(error);
        for (const Step& step : m_sc.steps) {
            if (m_closed) break;
            bool ok = false;
            try {
                ok = runStep(step, error);
            } catch (const BudgetSpent&) {
                break; // the run ends where its frames ran out
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (ok && budgetSpent()) break;
            if (!ok) {
                std::string label = step.name + (step.path.empty() ? "" : " " + step.path);
                return fail("step " + std::to_string(step.number) + " (" + label + "): " + error);
            }
            // What follows a helper that could not do its part would play
            // against a world that is not where the scenario thinks it is.
            if (m_stopped) return RunExpectFailed;
        }
        return m_expectFailed ? RunExpectFailed : RunOk;
    }

  private:
    int fail(const std::string& message) {
        m_settings.errorLine("tether run: " + m_sc.file + ": " + message);
        return RunError;
    }

    bool setUp(std::string& error) {
        InputFeed::reset();
        InputFeed::screenSize(m_sc.screenWidth, m_sc.screenHeight);
        Random::seed(m_sc.seed);

        std::unique_ptr<PrefBackend> store;
        if (m_sc.prefsFresh && !removeStoreFile(m_sc.prefsFile, error)) {
            error = "\"prefs_fresh\": " + error;
            return false;
        }
        if (m_sc.prefsFile.empty()) {
            store = PrefStore::memory();
        } else if (!(store = PrefStore::openFile(m_sc.prefsFile, error))) {
            error = "\"prefs_file\": cannot open " + m_sc.prefsFile + ": " + error;
            return false;
        }
        for (const auto& [key, value] : m_sc.prefs)
            store->write(key, value);
        PrefStore::use(std::move(store));

        if (m_sc.sdk && !configureAdSimulator(m_sc.sdk->dump(), error)) {
            error = "\"sdk\": " + error;
            return false;
        }
        if (m_settings.loadScenes && !loadFirstScene(error)) return false;
        if (m_settings.setup) m_settings.setup(*m_engine);
        return true;
    }

    bool loadFirstScene(std::string& error) {
        m_scenes = &m_engine->service<SceneManager>();
        m_scenes->onLoaded(
            [](const std::string& name) { Trace::event("\"scene\":" + jsonQuote(name)); });
        // The game's build file also names the layers and tags every scene uses.
        std::string buildError;
        const bool gameBuild =
            m_scenes->loadBuildFile(SceneManager::defaultBuildFile(), buildError);
        if (m_sc.customBuild) {
            std::vector<SceneManager::BuildEntry> entries;
            for (const std::string& file : m_sc.buildFiles) {
                const std::string name = sceneNameOf(file);
                // Named the way a load asks for it, and once: a second file of
                // the same name could never be loaded.
                if (!SceneManager::isValidSceneName(name)) {
                    error = "\"build\": " + file + " names its scene \"" + name +
                            "\", which is not a scene name";
                    return false;
                }
                for (const auto& e : entries)
                    if (e.name == name) {
                        error = "\"build\": " + e.file + " and " + file + " are both scene \"" +
                                name + "\"";
                        return false;
                    }
                entries.push_back({name, file});
            }
            m_scenes->setBuildList(std::move(entries));
        } else if (!gameBuild) {
            error = "cannot read the game's build list: " + buildError;
            return false;
        }
        std::string name;
        if (m_sc.start) {
            name = *m_sc.start;
        } else {
            const auto& build = m_scenes->buildList();
            if (m_sc.startIndex >= static_cast<int>(build.size())) {
                error = "\"start\": no scene at build index " + std::to_string(m_sc.startIndex);
                return false;
            }
            name = build[m_sc.startIndex].name;
        }
        if (!m_scenes->loadNow(name, error)) {
            // Every problem is in the log; one line here.
            const size_t newline = error.find('\n');
            if (newline != std::string::npos)
                error = error.substr(0, newline) + " (and more, see the log)";
            error = "\"start\": scene \"" + name + "\" cannot be loaded: " + error;
            return false;
        }
        return true;
    }

    bool budgetSpent() const {
        return m_settings.maxFrames > 0 && m_framesRun >= m_settings.maxFrames;
    }

    // Thrown by a frame past the budget: every loop of frames, a helper's
    // included, ends there.
    struct BudgetSpent {};

    void stepFrame() {
        if (m_closed) return;
        if (budgetSpent()) throw BudgetSpent{};
        ++m_framesRun;
        m_engine->step(m_sc.dt);
        // A key tapped before this frame goes up in the next one.
        for (const std::string& key : m_taps)
            InputFeed::keyUp(key);
        m_taps.clear();
        if (m_settings.afterFrame && !m_settings.afterFrame()) m_closed = true;
    }

    GameObject* object(const Step& step, std::string& error) {
        GameObject* o = m_engine->findPath(step.path);
        if (!o) error = "no object at this path";
        return o;
    }

    // The object itself for the GameObject pseudo-type, else its first
    // component of the step's type.
    Object* target(const Step& step, std::string& error) {
        GameObject* o = object(step, error);
        if (!o) return nullptr;
        if (step.type == &TypeRegistry::global().gameObjectType()) return o;
        for (const auto& c : o->components())
            if (step.type->isInstance(c.get())) return c.get();
        error = "the object has no " + step.type->name;
        return nullptr;
    }

    bool read(const Step& step, json& value, std::string& error) {
        // A path that names no object (a destroyed one, say) reads null, so
        // that `"equals": null` can show an object is gone.
        if (!m_engine->findPath(step.path)) {
            value = nullptr;
            return true;
        }
        Object* t = target(step, error);
        if (!t || !getFieldPath(*step.type, instancePointer(t), step.member, value, error))
            return false;
        tidyFloats(value);
        return true;
    }

    std::string placeMembers(const Step& step) const {
        std::string s = jsonQuote(step.path);
        if (step.spec.contains("type")) s += ",\"type\":" + jsonQuote(step.type->name);
        s += ",\"field\":" + jsonQuote(step.member);
        return s;
    }

    // A helper that could not carry out its intention fails the run like an
    // expect that does not hold, and ends it.
    bool helper(const Step& step, HelperResult result, std::string& error) {
        if (result == HelperResult::Error) return false;
        if (result == HelperResult::Failed) {
            m_expectFailed = m_stopped = true;
            const std::string label = step.name + (step.path.empty() ? "" : " " + step.path);
            m_settings.errorLine("tether run: " + m_sc.file + ": step " +
                                 std::to_string(step.number) + " (" + label + "): " + error);
        }
        return true;
    }

    // Runs frames until the value reads as expected, at most `timeout` seconds.
    bool until(const Step& step, std::string& error) {
        const json& s = step.spec;
        const json& expected = s["equals"];
        const double tolerance =
            s.contains("tolerance") ? s["tolerance"].get<double>() : defaultTolerance(expected);
        const double timeout = s.contains("timeout") ? s["timeout"].get<double>() : 10;
        const long most = std::lround(timeout / m_sc.dt);
        json value;
        long frames = 0;
        for (;; ++frames) {
            if (!read(step, value, error)) return false;
            if (valuesMatch(value, expected, tolerance) || frames >= most) break;
            stepFrame();
        }
        const bool ok = valuesMatch(value, expected, tolerance);
        const double waited = std::round(static_cast<double>(frames) * m_sc.dt * 1e6) / 1e6;
        Trace::event("\"until\":" + placeMembers(step) + ",\"ok\":" + (ok ? "true" : "false") +
                     ",\"value\":" + value.dump() + ",\"equals\":" + expected.dump() +
                     ",\"waited\":" + json(waited).dump());
        if (ok) return true;
        error = step.member + " is still " + value.dump() + " after " + json(timeout).dump() +
                " s, expected " + expected.dump();
        return helper(step, HelperResult::Failed, error);
    }

    bool runStep(const Step& step, std::string& error) {
        const json& s = step.spec;
        const json& v = s[step.name];
        switch (step.kind) {
        case StepKind::Frames:
            for (int64_t i = 0, n = v.get<int64_t>(); i < n; ++i)
                stepFrame();
            return true;
        case StepKind::Seconds:
            for (long i = 0, n = std::lround(v.get<double>() / m_sc.dt); i < n; ++i)
                stepFrame();
            return true;
        case StepKind::Call: {
            Object* t = target(step, error);
            if (!t) return false;
            // "Left.ResetShoot": an operation of a record field or of what a
            // reference names; the rest of the name is the member's path.
            const TypeInfo* type = step.type;
            void* instance = instancePointer(t);
            std::string_view method = step.member;
            if (const size_t dot = method.rfind('.'); dot != std::string_view::npos) {
                if (!locateMember(*step.type, instance, method.substr(0, dot), type, instance,
                                  error))
                    return false;
                method = method.substr(dot + 1);
            }
            Arg arg;
            LiveResolver resolver;
            const json* argJson = s.contains("arg") ? &s["arg"] : nullptr;
            const MethodInfo* m = resolveCall(*type, method, argJson, resolver, arg, error);
            if (!m) return false;
            try {
                // Records travel as their own address, objects as Object*. An
                // operation that returns a value shows it in the trace.
                const std::string result = m->call(static_cast<Object*>(instance), arg);
                if (!result.empty())
                    Trace::event("\"call\":" + jsonQuote(step.path) +
                                 ",\"type\":" + jsonQuote(step.type->name) +
                                 ",\"method\":" + jsonQuote(step.member) + ",\"value\":" + result);
            } catch (const std::exception& e) {
                // The game's fault, not the scenario's: logged the way the frame logs a hook.
                Log::error(step.type->name + "." + step.member + " on " + step.path +
                           " threw: " + e.what());
            }
            return true;
        }
        case StepKind::Set: {
            Object* t = target(step, error);
            LiveResolver resolver;
            if (!t || !setFieldPath(*step.type, instancePointer(t), step.member, s["value"],
                                    resolver, error))
                return false;
            if (auto* c = dynamic_cast<Component*>(t)) c->fieldsChanged();
            return true;
        }
        case StepKind::Get: {
            json value;
            if (!read(step, value, error)) return false;
            Trace::event("\"get\":" + placeMembers(step) + ",\"value\":" + value.dump());
            return true;
        }
        case StepKind::Expect: {
            json value;
            if (!read(step, value, error)) return false;
            const json& expected = s["equals"];
            const double tolerance =
                s.contains("tolerance") ? s["tolerance"].get<double>() : defaultTolerance(expected);
            const bool ok = valuesMatch(value, expected, tolerance);
            Trace::event("\"expect\":" + placeMembers(step) + ",\"ok\":" + (ok ? "true" : "false") +
                         ",\"value\":" + value.dump() + ",\"equals\":" + expected.dump());
            if (!ok) {
                m_expectFailed = true;
                m_settings.errorLine("tether run: " + m_sc.file + ": step " +
                                     std::to_string(step.number) + " (expect " + step.path +
                                     "): " + step.member + " is " + value.dump() + ", expected " +
                                     expected.dump());
            }
            return true;
        }
        case StepKind::Key:
            InputFeed::keyDown(v.get<std::string>());
            m_taps.push_back(v.get<std::string>());
            return true;
        case StepKind::Hold:
            InputFeed::keyDown(v.get<std::string>());
            return true;
        case StepKind::Release:
            InputFeed::keyUp(v.get<std::string>());
            return true;
        case StepKind::MouseDown:
            InputFeed::mouseDown(v.get<int>());
            return true;
        case StepKind::MouseUp:
            InputFeed::mouseUp(v.get<int>());
            return true;
        case StepKind::MouseAxes:
            InputFeed::mouseAxes(v[0].get<float>(), v[1].get<float>());
            return true;
        case StepKind::Touches: {
            std::vector<Touch> touches;
            for (const json& t : v) {
                Touch touch;
                touch.fingerId = t.value("id", 0);
                touch.phase = phaseOf(t["phase"].get<std::string>());
                if (t.contains("position")) touch.position = vec2Of(t["position"]);
                if (t.contains("delta")) touch.deltaPosition = vec2Of(t["delta"]);
                touches.push_back(touch);
            }
            InputFeed::touches(touches);
            return true;
        }
        case StepKind::Click: {
            GameObject* o = object(step, error);
            return o && EventSystem::click(*o, error);
        }
        case StepKind::Pointer: {
            GameObject* o = object(step, error);
            if (!o) return false;
            const std::string event = s["event"].get<std::string>();
            const PointerEventKind kind = event == "down"   ? PointerEventKind::Down
                                          : event == "drag" ? PointerEventKind::Drag
                                                            : PointerEventKind::Up;
            // Without a position the pointer stays where it last was.
            if (s.contains("position")) m_pointer = vec2Of(s["position"]);
            return EventSystem::pointer(*o, kind, m_pointer, error);
        }
        case StepKind::Move: {
            GameObject* o = object(step, error);
            if (!o) return false;
            const json& p = s["position"];
            o->transform().setPosition(
                Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>()));
            return true;
        }
        case StepKind::TimeScale:
            return runTimeScale(step);
        case StepKind::Destroy:
            return runDestroy(step, error);
        case StepKind::Sdk:
            if (!configureAdSimulator(v.dump(), error)) return false;
            return true;
        case StepKind::Stick:
            return helper(step, m_fingers.stick(s, error), error);
        case StepKind::Look:
            return helper(step, m_fingers.look(s, error), error);
        case StepKind::LookAt:
            return helper(step, m_fingers.lookAt(s, error), error);
        case StepKind::WalkTo:
            return helper(step, m_fingers.walkTo(s, error), error);
        case StepKind::Tap:
            return helper(step, m_fingers.tap(s, error), error);
        case StepKind::Until:
            return until(step, error);
        case StepKind::ExpectPref: {
            const std::string key = v.get<std::string>();
            const json value = PrefStore::hasKey(key) ? json(PrefStore::getInt(key)) : json();
            const bool ok = value == s["equals"];
            Trace::event("\"expect_pref\":" + jsonQuote(key) +
                         ",\"ok\":" + (ok ? "true" : "false") + ",\"value\":" + value.dump() +
                         ",\"equals\":" + s["equals"].dump());
            if (!ok) {
                m_expectFailed = true;
                m_settings.errorLine("tether run: " + m_sc.file + ": step " +
                                     std::to_string(step.number) + " (expect_pref " + key +
                                     "): stored " + value.dump() + ", expected " +
                                     s["equals"].dump());
            }
            return true;
        }
        }
        return true;
    }

    // The game clock's scale from the next frame on: 0 pauses the scaled
    // clock (tweens, delayed calls, physics), 0.5 runs it at half speed.
    bool runTimeScale(const Step& step) {
        m_engine->setTimeScale(step.spec[step.name].get<float>());
        return true;
    }

    // Destroyed the way the game destroys: gone at the end of the next frame,
    // which still runs its hooks.
    bool runDestroy(const Step& step, std::string& error) {
        if (step.spec.contains("type")) {
            Object* t = target(step, error);
            if (!t) return false;
            m_engine->destroy(*static_cast<Component*>(t));
            return true;
        }
        GameObject* o = object(step, error);
        if (!o) return false;
        m_engine->destroy(*o);
        return true;
    }

    const Scenario& m_sc;
    const RunSettings& m_settings;
    std::unique_ptr<Engine> m_engine;
    TraceWriter m_trace;
    SceneManager* m_scenes = nullptr;
    std::vector<std::string> m_taps; // tapped keys: down in the coming frame, up in the one after
    Vec2 m_pointer{0};
    bool m_expectFailed = false;
    bool m_stopped = false; // a helper failed: the run ends after its step
    bool m_closed = false;  // the window was closed: the run ends there
    Fingers m_fingers;
    int64_t m_framesRun = 0;
};

RunSettings withDefaults(RunSettings s) {
    if (!s.traceLine)
        s.traceLine = [](const std::string& line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
        };
    if (!s.errorLine)
        s.errorLine = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    // Names and values from the scenario appear in the line: keep it one line.
    s.errorLine = [out = std::move(s.errorLine)](const std::string& line) { out(oneLine(line)); };
    return s;
}

} // namespace

int runScenarioJson(const json& doc, const std::string& file, const std::string& dir,
                    const RunSettings& given) {
    const RunSettings settings = withDefaults(given);
    Scenario scenario;
    scenario.file = file;
    scenario.dir = dir;
    std::string error;
    if (!parseScenario(doc, scenario, error)) {
        settings.errorLine("tether run: " + file + ": " + error);
        return RunError;
    }
    Run run(scenario, settings);
    int code = RunError;
    try {
        code = run.execute();
    } catch (const std::exception& e) {
        settings.errorLine("tether run: " + file + ": " + e.what());
    }
    std::fflush(stdout);
    return code;
}

int runScenarioFile(const std::string& path, const RunSettings& given) {
    const RunSettings settings = withDefaults(given);
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    if (fs::is_directory(path, ec) || !in) {
        settings.errorLine("tether run: " + path + ": no such scenario file");
        return RunError;
    }
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    std::string error;
    if (!parseJsonText(text.str(), doc, error)) {
        settings.errorLine("tether run: " + path + ": " + error);
        return RunError;
    }
    return runScenarioJson(doc, path, fs::path(path).parent_path().string(), settings);
}

} // namespace tether::app
