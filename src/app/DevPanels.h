#pragma once
// The game's sections of the developer overlay: the focus, the task
// managers, the stored progress, the ad simulator, and the chapter picker.

namespace tether::render {
class DevOverlay;
}

namespace tether::app {

void addGamePanels(render::DevOverlay& overlay);

} // namespace tether::app
