#pragma once
// Scenario steps that turn a player's intention (walk there, look at that,
// hold the stick, tap that control) into the touches a finger would make.
// Everything they do goes through the engine's input feed, frame by frame,
// so the game sees exactly what a finger on the screen would give it.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"

namespace tether {
class Engine;
class GameObject;
class Joystick;
} // namespace tether

namespace tether::app {

/// How a helper step ended. `Failed`: the game did not let the intention
/// happen (a covered control, a view that does not turn, a place not
/// reached in time): it counts like an expect that does not hold. `Error`:
/// the scenario asked for something that cannot be (no such object).
enum class HelperResult { Done, Failed, Error };

class Fingers {
  public:
    /// `frame` runs one frame of the scenario; `dt` is its frame time.
    Fingers(Engine& engine, std::function<void()> frame, double dt);

    /// {"stick": [x, y], "seconds": S, "on": "/Canvas/Stick"}
    HelperResult stick(const nlohmann::json& step, std::string& why);
    /// {"look": [dx, dy]}: a drag of dx, dy pixels on the right half.
    HelperResult look(const nlohmann::json& step, std::string& why);
    /// {"look_at": "/Path" or [x, y, z], "within": degrees, "timeout": S}
    HelperResult lookAt(const nlohmann::json& step, std::string& why);
    /// {"walk_to": "/Path" or [x, y, z], "within": metres, "timeout": S}
    HelperResult walkTo(const nlohmann::json& step, std::string& why);
    /// {"tap": "/Canvas/Button", "seconds": S}
    HelperResult tap(const nlohmann::json& step, std::string& why);

    /// Finger movement per frame, in pixels, of look drags.
    static constexpr float kLookStepPixels = 30;

  private:
    struct Finger {
        int id;
        bool down = false;
        Vec2 at{0};
    };
    void send(Finger& f, const char* phase, Vec2 to);
    void lift(Finger& f);
    bool place(GameObject& target, Vec2 point, std::string& why) const;
    bool targetPoint(const nlohmann::json& where, Vec3& point, std::string& why) const;
    Joystick* stickOf(const nlohmann::json& step, std::string& why) const;
    bool stickPoint(Joystick& stick, Vec2 deflection, Vec2& point, std::string& why) const;
    bool freeLookSpot(Vec2 direction, Vec2& spot) const;
    bool lookStroke(Vec2 move);
    float lookDegreesPerPixel() const;

    Engine& m_engine;
    std::function<void()> m_frame;
    double m_dt;
    Finger m_stickFinger{10};
    Finger m_lookFinger{11};
    Finger m_tapFinger{12};
};

} // namespace tether::app
