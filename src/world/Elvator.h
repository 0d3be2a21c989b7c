#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/SceneEvent.h"

namespace tether {

template <class T>
class TypeBuilder;

/// The elevator car between floors 2, 1, -1 and -2 (heights 10.5, 0, -6.5
/// and -13). A ride is requested by setting a floor's flag; the car consumes
/// set flags in its next per-frame step, in the order -1, 1, -2, 2. Every
/// ride lasts 2 seconds from wherever the car is, and rides may overlap.
class Elvator : public Component {
  public:
    /// The object whose world height is animated (the car itself, or an object
    /// that carries it).
    Ref<GameObject> Mesh;
    bool gotofloorPos1 = false;
    bool gotofloorPos2 = false;
    bool gotofloorNeg1 = false;
    bool gotofloorNeg2 = false;
    SceneEvent onFloor2;
    SceneEvent onFloor1;
    SceneEvent onFloorNeg1;
    SceneEvent onFloorNeg2;

    /// While true, every ride carries the player (as a child of the car).
    bool getMakeChild() const { return m_makeChild; }
    void setMakeChild(bool value) { m_makeChild = value; }

    void DoAnimationFloor1() { gotofloorPos1 = true; }
    void DoAnimationFloor2() { gotofloorPos2 = true; }
    void DoAnimationFloorNeg1() { gotofloorNeg1 = true; }
    void DoAnimationFloorNeg2() { gotofloorNeg2 = true; }

    void start() override;
    void update() override;

    static void reflect(TypeBuilder<Elvator>& t);

  private:
    void ride(float height, SceneEvent& arrival);
    void releasePlayer();

    bool m_makeChild = false;
    Ref<GameObject> m_player;
    Ref<Transform> m_formerParent;
};

} // namespace tether
