/*
 * Translates one SDL event at a time into calls on InputFeed: keys become name strings, buttons
 * become small numbers, positions are flipped and scaled to the engine's screen. Nothing is kept
 * between calls, so a release matches its press because both go through the same helper. Event
 * types outside the switch are dropped.
 */
#include "platform/render/EventInput.h"

#include <string>

#include <SDL.h>

#include "platform/input/Input.h"

namespace tether::render {

namespace {

// Letters and digits by their character, the rest by SDL's name without
// spaces ("Space", "Escape", "Left Shift" as "LeftShift").
std::string keyName(SDL_Keycode key) {
    // SDL's letter codes run in alphabetical order, so the offset from SDLK_a picks the capital:
    // SDLK_c is 2 past it and gives "C".
    if (key >= SDLK_a && key <= SDLK_z)
        return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9)
        return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    std::string name = SDL_GetKeyName(key);
    std::erase(name, ' ');
    return name;
}

int buttonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

void feedInput(const SDL_Event& e, Vec2 toScreen, float windowHeight) {
    switch (e.type) {
    case SDL_KEYDOWN:
        if (!e.key.repeat) InputFeed::keyDown(keyName(e.key.keysym.sym));
        break;
    case SDL_KEYUP:
        InputFeed::keyUp(keyName(e.key.keysym.sym));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Other buttons give -1 and send nothing, not even a position. The position goes first, so
        // the press lands where the pointer is now: y = 100 in a 720 high window, scaled by 1.5,
        // becomes (720 - 100) * 1.5 = 930.
        if (const int b = buttonOf(e.button.button); b >= 0) {
            InputFeed::mousePosition(Vec2(static_cast<float>(e.button.x),
                                          windowHeight - static_cast<float>(e.button.y)) *
                                     toScreen);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                InputFeed::mouseDown(b);
            else
                InputFeed::mouseUp(b);
        }
        break;
    case SDL_MOUSEMOTION:
        InputFeed::mousePosition(
            Vec2(static_cast<float>(e.motion.x), windowHeight - static_cast<float>(e.motion.y)) *
            toScreen);
        break;
    default:
        break;
    }
}

} // namespace tether::render
