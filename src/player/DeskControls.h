#pragma once
#include "platform/core/Object.h"
#include "platform/input/VirtualControls.h"

namespace tether {

class Engine;
class Joystick;

/// The player's on-screen controls as a desk's keys and mouse press them:
/// the walking stick of the player's `FirstPersonController` (else the first
/// active `Joystick`), the buttons by their object's name, and a free spot on
/// the right half of the screen for look drags.
class DeskControls : public VirtualControls {
  public:
    explicit DeskControls(Engine& engine) : m_engine(engine) {}

    bool stickPoint(Vec2 deflection, Vec2& point) override;
    bool buttonPoint(std::string_view name, Vec2& point) override;
    bool lookSpot(Vec2& point) override;

  private:
    Joystick* stick();

    Engine& m_engine;
    Ref<Joystick> m_stick; // looked for again only once it is gone or inactive
};

} // namespace tether
