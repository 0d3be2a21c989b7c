#pragma once
#include "platform/core/Component.h"
#include "player/Shooter.h"

namespace tether {

template <class T>
class TypeBuilder;

/// The player's two hands and their cables. Fires a hand on request (the
/// fire controls, or the debug keys H and G one frame after the key goes
/// down) and, after all per-frame work, draws each cable from base to tip.
class PlayerShootController : public Component {
  public:
    Shooter Left;  // the blue hand
    Shooter Right; // the red hand

    void Shoot_Blue_Hand();
    void Shoot_Red_Hand();

    void awake() override;
    void update() override;
    void lateUpdate() override;

    static void reflect(TypeBuilder<PlayerShootController>& t);
};

} // namespace tether
