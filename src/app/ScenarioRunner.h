#pragma once
// `tether run`: drives the engine through a scenario's steps and turns
// everything observable into one JSON line each (docs/scenario-format.md).
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace tether {
class Engine;
}

namespace tether::app {

struct RunSettings {
    bool quiet = false;
    /// Where trace lines (without their newline) and the one error line go;
    /// default: standard output and standard error.
    std::function<void(const std::string&)> traceLine;
    std::function<void(const std::string&)> errorLine;
    /// Tests without scene files: skip the build list and the first scene
    /// and make objects in code here instead.
    bool loadScenes = true;
    std::function<void(Engine&)> setup;
    /// Called after every frame (the window shows it here); returning false
    /// ends the run there, as a success (the window was closed).
    std::function<bool()> afterFrame;
    /// Called once the steps are done, before the run's engine goes.
    std::function<void()> teardown;
    /// When above 0, the run stops (as if its steps ended there) once it has
    /// run this many frames: fuzzing and monkey runs bound their time.
    int64_t maxFrames = 0;
};

/// Exit codes of a run.
enum RunExit { RunOk = 0, RunExpectFailed = 1, RunError = 2 };

int runScenarioFile(const std::string& path, const RunSettings& settings);
/// `file` names the scenario in messages; relative paths start at `dir`.
int runScenarioJson(const nlohmann::json& doc, const std::string& file, const std::string& dir,
                    const RunSettings& settings);

} // namespace tether::app
