/*
 * Plays a scenario's helper steps as finger touches. A helper reads its step, works out a screen
 * point, checks that a press there reaches the control, and passes the touch to `send`, which
 * feeds the input and runs one frame through the callback given at construction. Stick, look and
 * tap have a finger each, whose state carries over from one `send` to the next. Looking at and
 * walking to a target are feedback loops: they measure the world, send one correction and measure
 * again until the target is reached or the time is up. A helper that returns has lifted its
 * finger, and one that did not succeed has filled `why`.
 */
#include "app/ScenarioInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/gfx/Camera.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "player/FirstPersonController.h"
#include "player/Joystick.h"

namespace tether::app {

using json = nlohmann::json;

namespace {

constexpr float kPi = 3.14159265358979f;

// Whole pixels are enough for a message: (959.6, 540.2) prints as (960, 540).
std::string where(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", static_cast<double>(p.x),
                  static_cast<double>(p.y));
    return buf;
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Azimuth (turning right is positive) and elevation of a direction, degrees.
float azimuth(Vec3 d) {
    // Measured from +z towards +x: (0, 0, 1) gives 0 and (1, 0, 0) gives 90. The length of `d`
    // does not matter.
    return std::atan2(d.x, d.z) * 180.0f / kPi;
}
float elevation(Vec3 d) {
    const float len = glm::length(d);
    // Rounding can push the ratio just past 1, where asin gives NaN, hence the clamp. A zero
    // vector counts as level.
    return len > 0 ? std::asin(std::clamp(d.y / len, -1.0f, 1.0f)) * 180.0f / kPi : 0;
}

// Shortens a vector without turning it: (60, 80) has length 100, so with `most` 30 it becomes (18,
// 24). Shorter vectors, zero included, come back unchanged and are never divided by.
Vec2 clampLength(Vec2 v, float most) {
    const float len = glm::length(v);
    return len > most ? v * (most / len) : v;
}

// The `contains` test has to come first: operator[] on a const json needs the key to be there.
double numberOr(const json& step, const char* key, double fallback) {
    return step.contains(key) ? step[key].get<double>() : fallback;
}

// A path is shown as written, a [x, y, z] point as its JSON text.
std::string targetName(const json& where) {
    return where.is_string() ? where.get<std::string>() : where.dump();
}

} // namespace

// The engine is only referenced, so it must outlive this object. `dt` must not be zero, since the
// helpers divide seconds by it to get frames.
Fingers::Fingers(Engine& engine, std::function<void()> frame, double dt)
    : m_engine(engine), m_frame(std::move(frame)), m_dt(dt) {}

// One frame in which finger `f` does `phase` at `to`; the other fingers that
// are down rest where they are.
void Fingers::send(Finger& f, const char* phase, Vec2 to) {
    // Each feed lists the resting fingers along with the acting one, so a finger that is down
    // stays in the list while another acts.
    std::vector<Touch> touches;
    for (Finger* other : {&m_stickFinger, &m_lookFinger, &m_tapFinger}) {
        if (other == &f || !other->down) continue;
        Touch t;
        t.fingerId = other->id;
        t.position = other->at;
        t.phase = TouchPhase::Stationary;
        touches.push_back(t);
    }
    Touch t;
    t.fingerId = f.id;
    t.position = to;
    const std::string p = phase;
    t.phase = p == "began"   ? TouchPhase::Began
              : p == "moved" ? TouchPhase::Moved
                             : TouchPhase::Ended;
    // Taken before `f.at` is overwritten below: from (1200, 500) to (1230, 500) the delta is (30,
    // 0).
    if (t.phase == TouchPhase::Moved) t.deltaPosition = to - f.at;
    touches.push_back(t);
    InputFeed::touches(touches);
    // The finger's state is updated before the frame runs, so if the callback throws, it already
    // agrees with the touch that was fed.
    f.down = t.phase != TouchPhase::Ended;
    f.at = to;
    m_frame();
}

// Ends the touch where the finger last was, which takes one frame. Does nothing for a finger that
// is up, so exits can call it without checking.
void Fingers::lift(Finger& f) {
    if (f.down) send(f, "ended", f.at);
}

// Whether a press at `point` reaches `target` (or a widget inside it).
bool Fingers::place(GameObject& target, Vec2 point, std::string& why) const {
    GameObject* hit = EventSystem::handlerObjectAt(point);
    // A widget inside the target, or the control the target is part of.
    if (hit && (hit->transform().isChildOf(target.transform()) ||
                target.transform().isChildOf(hit->transform())))
        return true;
    // Needed only for the message: when no handler is hit, whatever the raycast finds is named as
    // the cover.
    GameObject* over = hit ? hit : EventSystem::raycast(point);
    if (over)
        why = target.path() + " is covered at " + where(point) + " by " + over->path();
    else
        why = "a touch at " + where(point) + " reaches nothing: " + target.path() +
              " is hidden, inactive, or under a canvas group that lets touches through";
    return false;
}

// A point is taken literally, while a path is looked up on each call. The loops call this on every
// pass, so they follow an object that moves and notice when it is gone.
bool Fingers::targetPoint(const json& at, Vec3& point, std::string& why) const {
    if (at.is_array()) {
        point = Vec3(at[0].get<float>(), at[1].get<float>(), at[2].get<float>());
        return true;
    }
    GameObject* o = m_engine.findPath(at.get<std::string>());
    if (!o) {
        why = "no object at this path";
        return false;
    }
    point = o->transform().position();
    return true;
}

// The stick the step names, else the one the player walks with, else the
// first active one.
Joystick* Fingers::stickOf(const json& step, std::string& why) const {
    // A stick named with "on" is the only candidate: if it is missing, the step ends in an error
    // and no other stick is tried.
    if (step.contains("on")) {
        GameObject* o = m_engine.findPath(step["on"].get<std::string>());
        Joystick* j = o ? o->getComponent<Joystick>() : nullptr;
        if (!j) why = o ? o->path() + " has no Joystick" : "\"on\": no object at this path";
        return j;
    }
    if (auto* walker = m_engine.findObjectOfType<FirstPersonController>(true))
        if (Joystick* j = walker->joy.get()) return j;
    Joystick* j = m_engine.findObjectOfType<Joystick>();
    if (!j) why = "the scene has no active Joystick to press";
    return j;
}

// The screen point that reads as `deflection` on the stick.
bool Fingers::stickPoint(Joystick& stick, Vec2 deflection, Vec2& point, std::string& why) const {
    // The deflection is a fraction of half the background's size, scaled from canvas units to
    // pixels. With a 200 by 200 background and a scale factor of 1.5, (1, 0) lies 150 pixels along
    // x from its screen point.
    RectTransform* bg = stick.background.get();
    if (!bg) {
        why = stick.gameObject().path() + ": the Joystick has no background to press";
        return false;
    }
    const Canvas* canvas = Canvas::of(stick.gameObject());
    const float scale = canvas ? canvas->scaleFactor : 1;
    point = bg->screenPoint() + deflection * bg->sizeDelta * 0.5f * scale;
    return true;
}

HelperResult Fingers::stick(const json& step, std::string& why) {
    Joystick* stick = stickOf(step, why);
    if (!stick) return HelperResult::Error;
    const json& d = step["stick"];
    Vec2 point;
    if (!stickPoint(*stick, Vec2(d[0].get<float>(), d[1].get<float>()), point, why))
        return HelperResult::Failed;
    if (!place(stick->gameObject(), point, why)) return HelperResult::Failed;
    // Each `send` runs a frame of the game, which may destroy the stick, so it is tested through a
    // Ref afterwards instead of through the raw pointer.
    const Ref<Joystick> held = stick;
    // Half a second at 1/60 is 30 frames. The "began" frame is the first of them, so the loop
    // below runs the other 29, and the lift takes one more. Very short times still hold for one
    // frame.
    const long frames = std::max(1L, std::lround(step["seconds"].get<double>() / m_dt));
    send(m_stickFinger, "began", point);
    // The frame has run by now, so the stick has had its chance to react to the press.
    if (!held || !held->joypressed) {
        lift(m_stickFinger);
        why = "the stick did not take the touch at " + where(point);
        return HelperResult::Failed;
    }
    for (long i = 1; i < frames; ++i)
        m_frame();
    lift(m_stickFinger);
    return HelperResult::Done;
}

// Presses the centre of the target's screen rectangle. Without "seconds" the count comes to 0 and
// is raised to 1: one frame down, then one for the lift.
HelperResult Fingers::tap(const json& step, std::string& why) {
    GameObject* target = m_engine.findPath(step["tap"].get<std::string>());
    if (!target) {
        why = "no object at this path";
        return HelperResult::Error;
    }
    const Vec2 point = RectTransform::screenRectOf(*target).center();
    if (!place(*target, point, why)) return HelperResult::Failed;
    const long frames = std::max(1L, std::lround(numberOr(step, "seconds", 0) / m_dt));
    send(m_tapFinger, "began", point);
    for (long i = 1; i < frames; ++i)
        m_frame();
    lift(m_tapFinger);
    return HelperResult::Done;
}

// A spot on the right half, where touches turn the view, that no control
// takes: far from the side the drag goes to, so a stroke has room.
bool Fingers::freeLookSpot(Vec2 direction, Vec2& spot) const {
    const float w = static_cast<float>(Input::screenWidth());
    const float h = static_cast<float>(Input::screenHeight());
    // Candidates are fractions of the screen, tried column by column, and the first free one wins.
    // A drag to the right starts its search at 0.6 of the width and one to the left at 0.9. A
    // level drag tries the middle height first and works outwards.
    std::vector<float> xs = {0.6f, 0.7f, 0.8f, 0.9f};
    std::vector<float> ys = {0.2f, 0.35f, 0.5f, 0.65f, 0.8f};
    if (direction.x < 0) std::reverse(xs.begin(), xs.end());
    if (direction.y < 0) std::reverse(ys.begin(), ys.end());
    if (direction.y == 0) ys = {0.5f, 0.35f, 0.65f, 0.2f, 0.8f};
    for (float fx : xs)
        for (float fy : ys) {
            const Vec2 p(fx * w, fy * h);
            if (!EventSystem::handlerObjectAt(p)) {
                spot = p;
                return true;
            }
        }
    return false;
}

// Moves the look finger by `move` pixels in one frame of movement; puts it
// down first, and lifts and puts it down again when the drag would leave the
// right half of the screen. False when every spot there is a control.
bool Fingers::lookStroke(Vec2 move) {
    const float w = static_cast<float>(Input::screenWidth());
    const float h = static_cast<float>(Input::screenHeight());
    // On a 1920 by 1080 screen the margin is 21.6 pixels, so the finger may move between x 981.6
    // and 1898.4 and between y 21.6 and 1058.4.
    const float margin = 0.02f * std::min(w, h);
    auto inside = [&](Vec2 p) {
        return p.x > std::floor(w / 2) + margin && p.x < w - margin && p.y > margin &&
               p.y < h - margin;
    };
    Finger& f = m_lookFinger;
    // Lifting and pressing again take a frame each, so one stroke runs from one to three frames.
    // Callers that keep time must count frames, not strokes.
    if (f.down && !inside(f.at + move)) lift(f);
    if (!f.down) {
        Vec2 spot;
        if (!freeLookSpot(move, spot)) return false;
        send(f, "began", spot);
    }
    send(f, "moved", f.at + move);
    return true;
}

HelperResult Fingers::look(const json& step, std::string& why) {
    const json& d = step["look"];
    Vec2 left(d[0].get<float>(), d[1].get<float>());
    // A drag of [100, 0] goes out as moves of 30, 30, 30 and 10 pixels. A remainder of half a
    // pixel or less is dropped, so rounding left over from the subtractions cannot add a stroke.
    while (glm::length(left) > 0.5f) {
        const Vec2 move = clampLength(left, kLookStepPixels);
        if (!lookStroke(move)) {
            lift(m_lookFinger);
            why = "every spot on the right half of the screen is a control: no room to drag";
            return HelperResult::Failed;
        }
        left -= move;
    }
    lift(m_lookFinger);
    return HelperResult::Done;
}

// Each pass compares the view with the target, drags by the estimated number of pixels, then
// corrects the estimate by how far the view really turned. The check comes before the drag, so a
// view already within the limit needs no touch.
HelperResult Fingers::lookAt(const json& step, std::string& why) {
    const json& at = step["look_at"];
    const float within = static_cast<float>(numberOr(step, "within", 2));
    const long frames = std::lround(numberOr(step, "timeout", 5) / m_dt);
    // Degrees the view turns per pixel dragged: the game's look gain, learnt
    // from how the view answers, so the drag neither crawls nor overshoots.
    float gain = 0.1f;
    long still = 0; // frames of dragging that turned nothing
    float off = 0;
    for (long frame = 0; frame <= frames;) {
        Vec3 target;
        if (!targetPoint(at, target, why)) {
            lift(m_lookFinger);
            return HelperResult::Error;
        }
        Camera* camera = Camera::main();
        if (!camera) {
            lift(m_lookFinger);
            why = "there is no camera to look through";
            return HelperResult::Failed;
        }
        const Vec3 eye = camera->transform().position();
        const Vec3 facing = camera->transform().forward();
        const Vec3 toTarget = target - eye;
        if (glm::length(toTarget) < 1e-4f) break;
        off = math::angle(facing, toTarget);
        if (off <= within) {
            lift(m_lookFinger);
            Trace::event("\"look_at\":" + jsonQuote(targetName(at)) + ",\"off\":" + number(off));
            return HelperResult::Done;
        }
        // Azimuth jumps between 180 and -180, so it cannot simply be subtracted: from 170 to -170
        // that would give -340. Elevation stays between -90 and 90 and has no such jump.
        const Vec2 error(math::deltaAngle(azimuth(facing), azimuth(toTarget)),
                         elevation(toTarget) - elevation(facing));
        // Degrees divided by degrees per pixel: at a gain of 0.1, an error of 2.5 degrees asks for
        // 25 pixels, and one of 10 asks for 100 and is cut to 30.
        const Vec2 move = clampLength(error / gain, kLookStepPixels);
        const long before = m_engine.frameCount();
        if (!lookStroke(move)) {
            lift(m_lookFinger);
            why = "every spot on the right half of the screen is a control: no room to drag";
            return HelperResult::Failed;
        }
        // The timeout is charged with the frames the engine really ran, including those spent
        // lifting and pressing again.
        frame += m_engine.frameCount() - before;
        const Vec3 now = camera->transform().forward();
        const Vec2 turned(math::deltaAngle(azimuth(facing), azimuth(now)),
                          elevation(now) - elevation(facing));
        const float moved = glm::length(move);
        if (glm::length(turned) < 1e-3f) {
            // Ten strokes in a row without a turn end the step. This also ends the loop when the
            // callback no longer runs frames, as then `frame` stands still.
            if (++still >= 10) {
                lift(m_lookFinger);
                why = "the view does not turn when the right half of the screen is dragged";
                return HelperResult::Failed;
            }
        } else {
            still = 0;
            // Thirty pixels that turned 6 degrees set the gain to 0.2, so an error of 4 degrees
            // then asks for 20. Strokes of 5 pixels or less leave it alone, and the lower bound
            // keeps the division above away from zero.
            if (moved > 5) gain = std::clamp(glm::length(turned) / moved, 0.005f, 2.0f);
        }
    }
    lift(m_lookFinger);
    why = "the camera still looks " + number(off) + " degrees away from " + targetName(at) +
          " after " + number(numberOr(step, "timeout", 5)) + " s of dragging";
    return HelperResult::Failed;
}

// Steers again on every frame, so the walk corrects itself when the camera turns or the target
// moves. What is missing at the start, be it target, stick or player, is an error. Not arriving in
// time is a failure.
HelperResult Fingers::walkTo(const json& step, std::string& why) {
    const json& at = step["walk_to"];
    const float within = static_cast<float>(numberOr(step, "within", 0.5));
    const double timeout = numberOr(step, "timeout", 30);
    const long frames = std::lround(timeout / m_dt);
    Vec3 target;
    if (!targetPoint(at, target, why)) return HelperResult::Error;
    Joystick* stick = stickOf(step, why);
    if (!stick) return HelperResult::Error;
    auto* walker = m_engine.findObjectOfType<FirstPersonController>(true);
    if (!walker) {
        why = "the scene has no player (FirstPersonController) to walk";
        return HelperResult::Error;
    }
    const Ref<Joystick> held = stick;
    const Ref<FirstPersonController> player = walker;
    float distance = 0;
    // Each pass that goes on sends exactly one touch and so runs one frame, which lets the loop
    // counter keep the time.
    for (long frame = 0; frame <= frames; ++frame) {
        if (!targetPoint(at, target, why)) {
            lift(m_stickFinger);
            return HelperResult::Error;
        }
        // The game may remove the player or the stick during a frame. The walk then ends below as
        // a failure with the last distance measured.
        if (!player || !held) break;
        const Vec3 from = player->transform().position();
        // Only the ground distance counts: a target straight above the player is already reached.
        const Vec2 toTarget(target.x - from.x, target.z - from.z);
        distance = glm::length(toTarget);
        if (distance <= within) {
            lift(m_stickFinger);
            Trace::event("\"walk_to\":" + jsonQuote(targetName(at)) +
                         ",\"distance\":" + number(distance));
            return HelperResult::Done;
        }
        // The controller walks along the camera's right and forward axes
        // flattened onto the ground: solve for the stick that heads there.
        Camera* camera = Camera::main();
        const Vec3 r = camera ? camera->transform().right() : Vec3(1, 0, 0);
        const Vec3 f = camera ? camera->transform().forward() : Vec3(0, 0, 1);
        // The distance is greater than `within` here, so with a `within` of zero or more this does
        // not divide by zero.
        const Vec2 u = toTarget / distance;
        // Determinant of the two equations x * r + y * f = u, one for world x and one for world z.
        // It nears zero when the flattened axes no longer span the ground.
        const float det = r.x * f.z - f.x * r.z;
        if (std::fabs(det) < 1e-3f) {
            lift(m_stickFinger);
            why = "the camera looks straight up or down: no stick direction walks anywhere";
            return HelperResult::Failed;
        }
        // Facing +x, with f = (1, 0, 0) and r = (0, 0, -1), the determinant is 1, and a target
        // towards +z, u = (0, 1), gives (-1, 0): stick to the left. Only the direction is kept.
        // The length becomes 0.95 from 1.9 m on, 0.5 at 1 m and 0.3 from 0.6 m down.
        Vec2 deflection((u.x * f.z - f.x * u.y) / det, (r.x * u.y - u.x * r.z) / det);
        // Slow down over the last two metres so as not to walk past.
        // Just inside the rim, so the finger stays on the stick.
        deflection = glm::normalize(deflection) * std::clamp(distance / 2.0f, 0.3f, 0.95f);
        Vec2 point;
        if (!stickPoint(*held, deflection, point, why)) {
            lift(m_stickFinger);
            return HelperResult::Failed;
        }
        // Cover is checked only for the first press. Later moves belong to a touch the stick has
        // already taken.
        if (!m_stickFinger.down) {
            if (!place(held->gameObject(), point, why)) return HelperResult::Failed;
            send(m_stickFinger, "began", point);
            if (held && !held->joypressed) {
                lift(m_stickFinger);
                why = "the stick did not take the touch at " + where(point);
                return HelperResult::Failed;
            }
        } else {
            send(m_stickFinger, "moved", point);
        }
    }
    lift(m_stickFinger);
    why = "still " + number(distance) + " m from " + targetName(at) + " after " + number(timeout) +
          " s of walking";
    // Tested again because the lift above ran another frame, and the loop may have ended because
    // the player was gone.
    if (player) {
        const Vec3 p = player->transform().position();
        why += ", stopped at [" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + "]";
    }
    return HelperResult::Failed;
}

} // namespace tether::app
