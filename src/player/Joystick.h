#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerHandler.h"

namespace tether {

template <class T>
class TypeBuilder;
class Camera;
class Canvas;
class RectTransform;

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

/// The on-screen touch stick: a pointer that goes down on it and drags
/// moves the handle within the background's radius; the stick reports the
/// offset as an input in [-1, 1] on each axis.
class Joystick : public Component, public PointerHandler {
  public:
    bool joypressed = false;
    float handleRange = 1; // how far the handle is drawn, as a fraction of the radius
    float deadZone = 0;    // input magnitudes up to this read as zero
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    float Horizontal() const;
    float Vertical() const;
    Vec2 Direction() const { return Vec2(Horizontal(), Vertical()); }
    float HandleRange() const { return handleRange; }
    void setHandleRange(float v);
    float DeadZone() const { return deadZone; }
    void setDeadZone(float v);

    void start() override;
    void onPointerDown(Vec2 screenPosition) override;
    void onDrag(Vec2 screenPosition) override;
    void onPointerUp(Vec2 screenPosition) override;

    static void reflect(TypeBuilder<Joystick>& t);

  private:
    float snap(float value, AxisOptions axis) const;

    Ref<RectTransform> ownRect;
    Ref<Canvas> hostCanvas;
    Ref<Camera> pointerCamera;
    Vec2 stickInput{0};
};

} // namespace tether
