/*
 * Collects a session's input as scenario steps. Input and ad clicks wait in a pending list until
 * `frameRan` moves them to the steps, so they must be reported before the frame they belong to.
 * Frames without new input are only counted, and the count becomes a single step when the next
 * input arrives or the scenario is read out.
 */
#include "app/ScenarioRecorder.h"

#include <fstream>

namespace tether::app {

namespace {

// These are the words `phaseOf` in ScenarioRunner.cpp turns back into phases.
const char* phaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Stationary:
        return "stationary";
    case TouchPhase::Ended:
        return "ended";
    case TouchPhase::Canceled:
        return "canceled";
    }
    return "stationary";
}

// Floats go out as doubles, which read back as the same float.
nlohmann::json pair(Vec2 v) {
    return nlohmann::json::array({static_cast<double>(v.x), static_cast<double>(v.y)});
}

} // namespace

void ScenarioRecorder::input(const FrameInput& in) {
    using nlohmann::json;
    for (const std::string& k : in.keysDown)
        m_pending.push_back(json{{"hold", k}});
    for (const std::string& k : in.keysUp)
        m_pending.push_back(json{{"release", k}});
    for (const auto& [b, down] : in.buttons)
        m_pending.push_back(json{{down ? "mouse_down" : "mouse_up", b}});
    if (in.axes != Vec2(0)) m_pending.push_back(json{{"mouse_axes", pair(in.axes)}});
    // An empty touch list is still recorded when the frame carried one.
    if (in.hasTouches) {
        json list = json::array();
        for (const Touch& t : in.touches) {
            json j{
                {"id", t.fingerId}, {"phase", phaseName(t.phase)}, {"position", pair(t.position)}};
            if (t.deltaPosition != Vec2(0)) j["delta"] = pair(t.deltaPosition);
            list.push_back(std::move(j));
        }
        m_pending.push_back(json{{"touches", std::move(list)}});
    }
}

void ScenarioRecorder::adClick(const std::string& format) {
    m_pending.push_back(nlohmann::json{{"sdk", {{"click", format}}}});
}

void ScenarioRecorder::frameRan() {
    if (!m_pending.empty()) {
        // With 120 quiet frames, then W pressed and 31 more frames, the steps are frames 120, hold
        // W, frames 31: the frame that took the input opens the new run.
        if (m_run > 0) m_steps.push_back(nlohmann::json{{"frames", m_run}});
        for (auto& s : m_pending)
            m_steps.push_back(std::move(s));
        m_pending = nlohmann::json::array();
        m_run = 0;
    }
    ++m_run;
}

nlohmann::json ScenarioRecorder::scenario() const {
    nlohmann::json doc = m_doc;
    doc["steps"] = m_steps;
    // The open run is added to the copy only, so recording can go on afterwards.
    if (m_run > 0) doc["steps"].push_back(nlohmann::json{{"frames", m_run}});
    return doc;
}

bool ScenarioRecorder::write(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    // One step a line: a session reads (and diffs) as a list of steps.
    const nlohmann::json doc = scenario();
    out << "{\n";
    bool first = true;
    for (const auto& [key, value] : doc.items()) {
        // Held back so that the steps come last, one to a line.
        if (key == "steps") continue;
        out << (first ? "  " : ",\n  ") << nlohmann::json(key).dump() << ": " << value.dump();
        first = false;
    }
    out << (first ? "  " : ",\n  ") << "\"steps\": [";
    for (size_t i = 0; i < doc["steps"].size(); ++i)
        out << (i ? ",\n    " : "\n    ") << doc["steps"][i].dump();
    out << "\n  ]\n}\n";
    // Closing flushes what is still buffered, so the test below also catches a write that fails
    // late.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace tether::app
