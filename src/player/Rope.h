#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;
class SplineComputer;
class SplineFollower;
class SplineRenderer;

/// A rope drawn along a spline. A press of the screen reveals it over 0.4 s
/// and sends the follower along it; when the follower reaches the spline's
/// beginning the rope is hidden at once. While `StartFollowing` is set the
/// rope's end stays on `followerPosition`.
class Rope : public Component {
  public:
    Ref<SplineFollower> follower;
    Ref<SplineComputer> computer;
    Ref<SplineRenderer> _renderer;
    bool StartFollowing = false;
    /// One-shot: stop following and write the last read points back.
    bool Recaluate = false;
    Ref<Transform> followerPosition;

    void update() override;
    void OnRopeBeginningReached();
    void OnRevealUpdate(float value);
    void OnHideUpdate(float value);
    void RecalculatePoints();

    static void reflect(TypeBuilder<Rope>& t);

  private:
    std::vector<Vec3> m_ropePoints;
    bool m_pointsRead = false;
};

} // namespace tether
