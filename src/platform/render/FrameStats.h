#pragma once

namespace tether::render {

/// What the last frame sent to the GPU.
struct FrameStats {
    int drawCalls = 0;
    int views = 0;     // cameras drawn (render textures and the screen)
    int instances = 0; // shapes drawn, summed over views
    int lights = 0;    // lights used by the screen's view
    int widgets = 0;   // UI quads
};

} // namespace tether::render
