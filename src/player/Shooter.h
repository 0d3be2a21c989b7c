#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace tether {

template <class T>
class TypeBuilder;
class GameObject;
class LineRenderer;

/// One launchable hand: its tip travels out along its parent's local forward
/// axis to `length` and back, each way in `moveSpeed` seconds, and its cable
/// is a line from the base to the tip. A plain record inside
/// PlayerShootController (`Left` the blue hand, `Right` the red one).
///
/// The line's index 0 is the base, its last index the tip (or the pinned
/// position while `StopToEnd` is set); indices between exist only on the
/// left cable, routed through poles and body tasks.
struct Shooter {
    bool DebugLine = false;    // fire at the next frame
    bool DebugAddLine = false; // add a cable point at the next frame (Left only)
    bool StopToEnd = false;    // pinned: the tip stays out and the cable end is left alone
    float length = 5;          // the tip's local z at full reach
    float moveSpeed = 1;       // seconds for one extension, and for one retraction
    Ref<LineRenderer> Line;
    Ref<GameObject> parent;
    Ref<Transform> startPoint;
    Ref<Transform> movePoint;
    Ref<Transform> selecteInstance; // what the tip is pinned to
    std::vector<Vec3> points;

    /// The tip's local z at the near end of its travel.
    static constexpr float kNear = 1.3f;

    void Shoot();
    void ResetShoot();
    void DrawLines();
    void SetLineStart();
    void SetLineEnd();
    void SetPreviousPosition();
    void StayInPosition(const Vec3& position);

    bool retracting() const { return isRetracting; }
    Vec3 restPosition() const { return restLocalPosition; }
    /// The object whose destruction ends this hand's tweens (its controller).
    void setOwner(Object* owner) { m_owner = owner; }

    static void reflect(TypeBuilder<Shooter>& t);

  private:
    void OnShootUpdate(float value);
    void OnShootComplete();
    void OnRetractUpdate(float value);
    void OnRetractComplete();
    void setTipZ(float z);
    Object* tweenOwner() const;

    bool isRetracting = false;
    Vec3 restLocalPosition{0};
    Object* m_owner = nullptr;
};

} // namespace tether
