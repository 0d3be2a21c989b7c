#pragma once
// Writes a window session down as a scenario: the frames it ran and the
// input handed to the engine before each, in the scenario step language,
// so that `tether run` plays the same session headless.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/input/FrameInput.h"

namespace tether::app {

class ScenarioRecorder {
  public:
    /// `head` holds the scenario's top level (build, start, prefs, dt, seed,
    /// screen); the steps are added.
    explicit ScenarioRecorder(nlohmann::json head) : m_doc(std::move(head)) {}

    /// The input the window fed for the next frame.
    void input(const FrameInput& input);
    /// The player tapped the ad of this format (a format's name) on screen.
    void adClick(const std::string& format);
    /// A frame ran, with the input fed since the last one.
    void frameRan();
    /// The scenario so far; runs of frames without input are one step.
    nlohmann::json scenario() const;
    /// Writes it; false with the reason.
    bool write(const std::string& path, std::string& error) const;

  private:
    nlohmann::json m_doc;
    nlohmann::json m_steps = nlohmann::json::array();
    nlohmann::json m_pending = nlohmann::json::array();
    long m_run = 0; // frames since the last input
};

} // namespace tether::app
