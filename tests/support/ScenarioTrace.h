#pragma once
// Runs a shipped scenario in-process and keeps its trace, so tests can read
// log lines, store writes and SDK traffic with their frame times.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "game/RegisterTypes.h"

namespace tether::testing {

struct ScenarioTrace {
    int exit = -1;
    std::vector<nlohmann::json> lines;
    std::vector<std::string> raw;
    std::vector<std::string> errors; // what the run wrote to standard error

    /// Lines whose `key` member equals `value`.
    std::vector<nlohmann::json> where(const std::string& key, const std::string& value) const {
        std::vector<nlohmann::json> out;
        for (auto& l : lines)
            if (l.contains(key) && l[key] == value) out.push_back(l);
        return out;
    }
    /// Game times of the lines whose `key` member equals `value`.
    std::vector<double> timesOf(const std::string& key, const std::string& value) const {
        std::vector<double> out;
        for (auto& l : where(key, value))
            out.push_back(l["t"]);
        return out;
    }
    std::vector<std::string> logs() const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.contains("log")) out.push_back(l["log"]);
        return out;
    }
};

/// Runs content/scenarios/<name>.
inline ScenarioTrace runShippedScenario(const std::string& name) {
    registerAllTypes();
    ScenarioTrace t;
    app::RunSettings s;
    s.traceLine = [&t](const std::string& l) {
        t.raw.push_back(l);
        t.lines.push_back(nlohmann::json::parse(l));
    };
    s.errorLine = [&t](const std::string& l) { t.errors.push_back(l); };
    t.exit = app::runScenarioFile(std::string(TETHER_SOURCE_DIR) + "/content/scenarios/" + name, s);
    return t;
}

} // namespace tether::testing
