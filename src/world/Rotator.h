#pragma once
#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;

/// Turns its object about the vertical by 90 or 180 degrees over 2 seconds.
/// The +90 turn always starts; the other three are refused while a turn runs.
/// A turn counts as running from its first tween step until any turn ends.
class Rotator : public Component {
  public:
    /// Editor requests for a +90 and a -90 degree turn, served next frame.
    bool DebugRotatePositive = false;
    bool DebugRotateNegative = false;

    void RotateObjectPositive90() { turn(90); }
    void RotateObjectNegative90() { turn(-90); }
    void RotateObjectPositive180() { turn(180); }
    void RotateObjectNegative180() { turn(-180); }
    bool isRotating() const { return m_isRotating; }

    void update() override;
    static void reflect(TypeBuilder<Rotator>& t);

  private:
    void turn(float degrees);
    bool m_isRotating = false;
};

} // namespace tether
