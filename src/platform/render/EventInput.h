#pragma once
#include "platform/core/Math.h"

union SDL_Event;

namespace tether::render {

/// Turns one window event into engine input: keys by name, mouse buttons
/// and position (the loop sums a frame's movement into the mouse axes). `toScreen` scales window
/// pixels to the engine's screen; `windowHeight` flips y (the engine's screen starts at the
/// bottom).
void feedInput(const SDL_Event& event, Vec2 toScreen, float windowHeight);

} // namespace tether::render
