#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace tether {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0}; // movement since the last frame, in pixels
    TouchPhase phase = TouchPhase::Began;
};

/// This frame's input, as the game reads it. Keys are named by their
/// character ("H", "G", "R") or name ("Space", "Escape"), in any case.
/// Screen positions are pixels from the bottom-left corner, y up.
class Input {
  public:
    static bool getKeyDown(std::string_view key); // went down this frame
    static bool getKeyUp(std::string_view key);   // went up this frame
    static bool getKey(std::string_view key);     // held
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static bool getMouseButton(int button);
    /// "Mouse X" and "Mouse Y": this frame's mouse movement.
    static float getAxis(std::string_view axis);
    static Vec2 mousePosition();
    static int touchCount();
    static Touch getTouch(int index);
    static int screenWidth();
    static int screenHeight();
};

/// Feeds input from the outside (the scenario runner, the window). Events
/// queued now take effect in the input phase of the next frame.
class InputFeed {
  public:
    static void keyDown(std::string_view key);
    static void keyUp(std::string_view key);
    static void mouseDown(int button);
    static void mouseUp(int button);
    static void mouseAxes(float x, float y);
    static void mousePosition(Vec2 position);
    /// The touches of the next frame; the first also drives mouse button 0.
    static void touches(const std::vector<Touch>& touches);
    /// The screen's size in pixels, in effect at once (default 1920 x 1080).
    static void screenSize(int width, int height);
    /// Starts the engine's input service if it is not running yet, so that
    /// services reading input in the input phase come after it.
    static void install();
    /// Forgets every queued and current input (a new run).
    static void reset();
};

} // namespace tether
