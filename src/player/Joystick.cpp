/*
 * Turns pointer positions into a stick vector and moves the handle to match. A press takes the
 * same path as a drag, and a release zeroes the vector. The vector is measured in background
 * radii, so its stored length stays within 1 at any canvas scale. Readers take it per axis,
 * snapped if asked; start() must first centre the pivots on which the drag arithmetic relies.
 */
#include "player/Joystick.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/gfx/Camera.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace tether {

// The sign is dropped, so -0.5 becomes 0.5 and the handle cannot run against the pointer.
void Joystick::setHandleRange(float v) {
    handleRange = std::abs(v);
}

void Joystick::setDeadZone(float v) {
    deadZone = std::abs(v);
}

void Joystick::start() {
    // The raw fields can be filled without the setters, so their values are passed through them
    // once here.
    setHandleRange(handleRange);
    setDeadZone(deadZone);
    ownRect = getComponent<RectTransform>();
    hostCanvas = Canvas::of(gameObject());
    if (!hostCanvas) Log::error("The Joystick is not placed inside a canvas");
    // onDrag takes the background's screen point as the stick's centre, and that point is the
    // pivot.
    if (RectTransform* bg = background.get()) bg->pivot = Vec2(0.5f);
    if (RectTransform* h = handle.get()) {
        // With anchors and pivot in the middle, an anchored position of zero is the centre and any
        // other value is the deflection itself.
        h->anchorMin = h->anchorMax = h->pivot = Vec2(0.5f);
        h->anchoredPosition = Vec3(0);
    }
}

void Joystick::onPointerDown(Vec2 screenPosition) {
    joypressed = true;
    // The press counts as a first drag, so the stick deflects at once, before the pointer moves.
    onDrag(screenPosition);
}

void Joystick::onDrag(Vec2 screenPosition) {
    joypressed = true;
    Canvas* canvas = hostCanvas.get();
    pointerCamera =
        canvas && canvas->renderMode == RenderMode::Camera ? canvas->worldCamera.get() : nullptr;
    RectTransform* bg = background.get();
    if (!bg) return;
    // A camera canvas covers the screen the same way an overlay does, so the
    // background's screen point is the same through either.
    const Vec2 centre = bg->screenPoint();
    // Half of sizeDelta is the radius only while the background's anchors coincide, since
    // sizeDelta excludes the anchored area.
    const Vec2 radius = bg->sizeDelta * 0.5f;
    const float scale = canvas ? canvas->scaleFactor : 1;
    Vec2 input(0);
    // Each axis is divided by its own radius in pixels: size 200 at scale 2 gives 200, so a
    // pointer 100 pixels to the right reads 0.5. An axis of zero size stays 0 instead of dividing
    // by zero.
    for (int i = 0; i < 2; ++i)
        if (radius[i] * scale != 0)
            input[i] = (screenPosition[i] - centre[i]) / (radius[i] * scale);
    // The unused axis is dropped before the length is taken; otherwise (0.6, 2) on a horizontal
    // stick would shrink to about 0.29 instead of staying 0.6.
    if (axisOptions == AxisOptions::Horizontal) input.y = 0;
    if (axisOptions == AxisOptions::Vertical) input.x = 0;
    const float magnitude = glm::length(input);
    // Between the dead zone and 1 the vector is kept unscaled: with a dead zone of 0.2, a push of
    // 0.21 reads 0.21. Longer pushes keep their direction at length 1.
    if (magnitude <= deadZone)
        input = Vec2(0);
    else if (magnitude > 1)
        input /= magnitude;
    stickInput = input;
    // The offset is in canvas units, so the scale is left out: input 0.5, radius 100 and range 1
    // move the handle by 50.
    if (RectTransform* h = handle.get())
        h->anchoredPosition = Vec3(input * radius * handleRange, 0);
}

void Joystick::onPointerUp(Vec2) {
    joypressed = false;
    stickInput = Vec2(0);
    if (RectTransform* h = handle.get()) h->anchoredPosition = Vec3(0);
}

// Gives -1, 0 or 1. With both axes in use, an axis reads 0 when the stick lies within 22.5 degrees
// of the other one: a push 10 degrees right of straight up gives x 0 and y 1, and one at 45
// degrees gives 1 on both.
float Joystick::snap(float value, AxisOptions axis) const {
    if (value == 0) return 0;
    const float sign = value > 0 ? 1.0f : -1.0f;
    if (axisOptions != AxisOptions::Both) return sign;
    const float angle = math::angle(stickInput, Vec2(0, 1));
    if (axis == AxisOptions::Horizontal) return angle < 22.5f || angle > 157.5f ? 0 : sign;
    return angle > 67.5f && angle < 112.5f ? 0 : sign;
}

float Joystick::Horizontal() const {
    return snapX ? snap(stickInput.x, AxisOptions::Horizontal) : stickInput.x;
}

float Joystick::Vertical() const {
    return snapY ? snap(stickInput.y, AxisOptions::Vertical) : stickInput.y;
}

void Joystick::reflect(TypeBuilder<Joystick>& t) {
    // Writing handleRange or deadZone as a plain field skips the sign removal; the HandleRange and
    // DeadZone properties go through the setters.
    t.field("joypressed", &Joystick::joypressed)
        .field("handleRange", &Joystick::handleRange)
        .field("deadZone", &Joystick::deadZone)
        .field("axisOptions", &Joystick::axisOptions)
        .field("snapX", &Joystick::snapX)
        .field("snapY", &Joystick::snapY)
        .field("background", &Joystick::background)
        .field("handle", &Joystick::handle)
        .field("ownRect", &Joystick::ownRect)
        .field("hostCanvas", &Joystick::hostCanvas)
        .field("pointerCamera", &Joystick::pointerCamera)
        .field("stickInput", &Joystick::stickInput)
        .property("Horizontal", &Joystick::Horizontal)
        .property("Vertical", &Joystick::Vertical)
        .property("Direction", &Joystick::Direction)
        .property("HandleRange", &Joystick::HandleRange, &Joystick::setHandleRange)
        .property("DeadZone", &Joystick::DeadZone, &Joystick::setDeadZone)
        .computed<AxisOptions>(
            "AxisOptions", [](Joystick& j) { return j.axisOptions; },
            [](Joystick& j, const AxisOptions& v) { j.axisOptions = v; })
        .computed<bool>(
            "SnapX", [](Joystick& j) { return j.snapX; },
            [](Joystick& j, const bool& v) { j.snapX = v; })
        .computed<bool>(
            "SnapY", [](Joystick& j) { return j.snapY; },
            [](Joystick& j, const bool& v) { j.snapY = v; });
}

} // namespace tether
