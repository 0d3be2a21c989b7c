/*
 * Runs timed changes of object properties from a pool of reusable slots. The Tweens functions take
 * a slot from TweenService::start and fill in its end value, and the returned handle adds
 * callbacks, easing and looping. Nothing moves until the tweens phase, where run captures the
 * start value, advances the time, applies the eased value and calls back. Handles hold an index
 * and a generation rather than a pointer, so one that outlives its tween finds no slot and its
 * setters do nothing.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace tether {

namespace {
// Exact at both ends, so that a finished tween lands on its end value.
float mix(float a, float b, float t) {
    if (t >= 1) return b;
    if (t <= 0) return a;
    return a + (b - a) * t;
}
Vec3 mix(const Vec3& a, const Vec3& b, float t) {
    return {mix(a.x, b.x, t), mix(a.y, b.y, t), mix(a.z, b.z, t)};
}

Transform& transformOf(Object& target) {
    // Unchecked cast: it holds because the transform kinds are started with target.gameObject() as
    // their target.
    return static_cast<GameObject&>(target).transform();
}

Vec3 readCurrent(const TweenSlot& s, Object& target) {
    // Single numbers travel in x. A float or vector tween without a getter starts from its own end
    // value, so it holds still there.
    switch (s.kind) {
    case TweenKind::Position:
        return transformOf(target).position();
    case TweenKind::LocalPosition:
        return transformOf(target).localPosition();
    case TweenKind::Scale:
        return transformOf(target).localScale();
    case TweenKind::Yaw:
        return Vec3(transformOf(target).eulerAngles().y, 0, 0);
    case TweenKind::Float:
        return Vec3(s.ends->getFloat ? s.ends->getFloat(target) : s.to.x, 0, 0);
    case TweenKind::Vector:
        return s.ends->getVec3 ? s.ends->getVec3(target) : s.to;
    case TweenKind::Value:
        break;
    }
    return s.from;
}

// The start step reads where a "to" tween starts from.
void captureFrom(TweenSlot& s, Object& target) {
    if (s.ends->fromGiven) return;
    s.from = readCurrent(s, target);
    // Rewrites the end as start plus difference, so that mix turns by that difference: where
    // deltaAngle gives 20 for 350 and 10, the end becomes 370 and the yaw runs from 350 up to 370.
    if (s.kind == TweenKind::Yaw) s.to.x = s.from.x + math::deltaAngle(s.from.x, s.to.x);
}

void applyAxis(Vec3& current, const TweenSlot& s, float t) {
    // A negative axis means the whole vector. Otherwise one component is written and the others
    // keep what was just read from the target, so tweens on different axes of one object can run
    // together.
    if (s.axis < 0)
        current = mix(s.from, s.to, t);
    else
        current[s.axis] = mix(s.from[s.axis], s.to[s.axis], t);
}

void apply(const TweenSlot& s, Object& target, float t) {
    switch (s.kind) {
    case TweenKind::Value:
        // There is no property to write; run hands the number to onUpdate instead.
        return;
    case TweenKind::Position: {
        Transform& tr = transformOf(target);
        Vec3 p = tr.position();
        applyAxis(p, s, t);
        tr.setPosition(p);
        return;
    }
    case TweenKind::LocalPosition: {
        Transform& tr = transformOf(target);
        Vec3 p = tr.localPosition();
        applyAxis(p, s, t);
        tr.setLocalPosition(p);
        return;
    }
    case TweenKind::Scale:
        transformOf(target).setLocalScale(mix(s.from, s.to, t));
        return;
    case TweenKind::Yaw: {
        Transform& tr = transformOf(target);
        // Read anew at each step, so changes made elsewhere to the other two angles are kept.
        Vec3 e = tr.eulerAngles();
        e.y = mix(s.from.x, s.to.x, t);
        tr.setEulerAngles(e);
        return;
    }
    case TweenKind::Float:
        if (s.setFloat) s.setFloat(target, mix(s.from.x, s.to.x, t));
        return;
    case TweenKind::Vector:
        if (s.setVec3) s.setVec3(target, mix(s.from, s.to, t));
        return;
    }
}

// Position along from -> to (0..1) after `elapsed` seconds; exact at the
// ends of each pass, so that frame-sized steps land on them.
float progressAt(const TweenSlot& s, bool done) {
    // A ping-pong finishes back where it began. run counts a zero duration as done, so the
    // division below never sees one.
    if (done) return s.pingPong ? 0.f : 1.f;
    double q = s.elapsed / s.duration;
    if (!s.pingPong) return static_cast<float>(q); // below 1, or it would be done
    const double nearest = std::round(q);
    // Snaps to a pass boundary less than kEpsilon seconds away. Without it a step meant to land on
    // the far end could give 0.99999; snapped to q = 1, pass is 1, f is 0 and the result is
    // exactly 1.
    if (std::abs(q - nearest) * s.duration < Time::kEpsilon) q = nearest;
    const double pass = std::floor(q);
    const double f = q - pass;
    // Odd passes run backward: with duration 0.5 and elapsed 0.6, q is 1.2, pass is 1, f is 0.2
    // and the progress is 0.8.
    return static_cast<float>(static_cast<int64_t>(pass) % 2 == 0 ? f : 1 - f);
}

double totalTime(const TweenSlot& s) {
    if (!s.pingPong) return s.duration;
    // Never reached by elapsed, so an endless ping-pong with a duration above zero does not finish
    // by time.
    if (s.loops < 0) return std::numeric_limits<double>::infinity();
    // One loop is there and back: duration 0.5 with 3 loops lasts 3 seconds.
    return 2.0 * s.duration * s.loops;
}
} // namespace

// ---- handle ----------------------------------------------------------------

TweenSlot* Tween::slot() const {
    return m_service ? m_service->slot(m_index, m_generation) : nullptr;
}
bool Tween::alive() const {
    return slot() != nullptr;
}

Tween& Tween::onStart(std::function<void()> callback) {
    // Has an effect until the tween's start step, which is when run calls it; a later callback
    // replaces an earlier one.
    if (TweenSlot* s = slot()) s->ends->onStart = std::move(callback);
    return *this;
}
Tween& Tween::onUpdate(std::function<void(float)> callback) {
    if (TweenSlot* s = slot()) s->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::onComplete(std::function<void()> callback) {
    if (TweenSlot* s = slot()) s->ends->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::setEase(Ease ease) {
    if (TweenSlot* s = slot()) s->ease = ease;
    return *this;
}
Tween& Tween::pingPong(int loops) {
    if (TweenSlot* s = slot()) {
        s->pingPong = true;
        // Negative means endless, and 0 is raised to 1, so at least one round trip is played.
        s->loops = loops < 0 ? -1 : std::max(loops, 1);
    }
    return *this;
}

// ---- starting --------------------------------------------------------------

Tween Tweens::value(Object& owner, float from, float to, float duration) {
    Tween t = TweenService::current().start(TweenKind::Value, owner, duration);
    TweenSlot* s = t.slot();
    s->from = Vec3(from, 0, 0);
    s->to = Vec3(to, 0, 0);
    // Stops captureFrom from reading a start value, which this kind has nowhere to read from.
    s->ends->fromGiven = true;
    return t;
}

Tween Tweens::move(Transform& target, const Vec3& to, float duration) {
    Tween t = TweenService::current().start(TweenKind::Position, target.gameObject(), duration);
    t.slot()->to = to;
    return t;
}
Tween Tweens::moveAxis(Transform& target, int axis, float to, float duration) {
    Tween t = TweenService::current().start(TweenKind::Position, target.gameObject(), duration);
    // The slot cannot be null here, as start has just made it live. The other two components of
    // its end value stay unused, because applyAxis touches this one alone.
    t.slot()->axis = static_cast<int8_t>(std::clamp(axis, 0, 2));
    t.slot()->to[t.slot()->axis] = to;
    return t;
}
Tween Tweens::moveLocal(Transform& target, const Vec3& to, float duration) {
    Tween t =
        TweenService::current().start(TweenKind::LocalPosition, target.gameObject(), duration);
    t.slot()->to = to;
    return t;
}
Tween Tweens::moveLocalAxis(Transform& target, int axis, float to, float duration) {
    Tween t =
        TweenService::current().start(TweenKind::LocalPosition, target.gameObject(), duration);
    t.slot()->axis = static_cast<int8_t>(std::clamp(axis, 0, 2));
    t.slot()->to[t.slot()->axis] = to;
    return t;
}
Tween Tweens::scale(Transform& target, const Vec3& to, float duration) {
    Tween t = TweenService::current().start(TweenKind::Scale, target.gameObject(), duration);
    t.slot()->to = to;
    return t;
}
Tween Tweens::rotateYaw(Transform& target, float yaw, float duration) {
    Tween t = TweenService::current().start(TweenKind::Yaw, target.gameObject(), duration);
    // The yaw sits in x; captureFrom adjusts it once the starting yaw is known.
    t.slot()->to = Vec3(yaw, 0, 0);
    return t;
}

Tween Tweens::floatTo(Object& target, FloatGetter get, FloatSetter set, float to, float duration) {
    Tween t = TweenService::current().start(TweenKind::Float, target, duration);
    TweenSlot* s = t.slot();
    s->ends->getFloat = get;
    s->setFloat = set;
    s->to = Vec3(to, 0, 0);
    return t;
}
Tween Tweens::vec3To(Object& target, Vec3Getter get, Vec3Setter set, const Vec3& to,
                     float duration) {
    Tween t = TweenService::current().start(TweenKind::Vector, target, duration);
    TweenSlot* s = t.slot();
    s->ends->getVec3 = get;
    s->setVec3 = set;
    s->to = to;
    return t;
}

Tween Tweens::fade(CanvasGroup& group, float to, float duration) {
    // The casts hold because the target passed along is this very group.
    return floatTo(
        group, [](Object& o) { return static_cast<CanvasGroup&>(o).alpha; },
        [](Object& o, float v) { static_cast<CanvasGroup&>(o).alpha = v; }, to, duration);
}
Tween Tweens::anchorPos(RectTransform& rect, const Vec3& to, float duration) {
    return vec3To(
        rect, [](Object& o) { return static_cast<RectTransform&>(o).anchoredPosition; },
        [](Object& o, const Vec3& v) { static_cast<RectTransform&>(o).anchoredPosition = v; }, to,
        duration);
}

size_t Tweens::liveCount() {
    // Asking without a current engine is allowed and gives 0.
    Engine* e = Engine::currentOrNull();
    return e ? e->service<TweenService>().liveCount() : 0;
}

// ---- service ---------------------------------------------------------------

TweenService::TweenService(Engine& engine) : m_engine(engine) {
    reserve(64);
}
TweenService::~TweenService() = default;

TweenService& TweenService::current() {
    return Engine::current().service<TweenService>();
}

void TweenService::reserve(size_t count) {
    while (m_capacity < count) {
        // Storage grows by whole chunks that never move. run keeps a reference to its slot while
        // callbacks start new tweens, and a single growing vector would leave that reference
        // dangling.
        const size_t n = size_t{1} << kChunkBits;
        m_chunks.push_back(std::make_unique<TweenSlot[]>(n));
        m_endChunks.push_back(std::make_unique<TweenSlotEnds[]>(n));
        for (size_t i = 0; i < n; ++i)
            m_chunks.back()[i].ends = &m_endChunks.back()[i];
        m_capacity += 1u << kChunkBits;
    }
    // The lists get room for one entry per slot, so adding an index while tweens run need not
    // allocate.
    m_active.reserve(m_capacity);
    m_free.reserve(m_capacity);
    m_endedThisPhase.reserve(m_capacity);
}

Tween TweenService::start(TweenKind kind, Object& target, float duration) {
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        if (m_used == m_capacity) reserve(m_capacity * 2);
        index = m_used++; // never used before
    }
    TweenSlot& s = at(index);
    // The generation survives the reset. If it went back to its default, a handle to an earlier
    // tween in this slot could match the new one.
    const uint32_t generation = s.generation;
    TweenSlotEnds& ends = *s.ends;
    s = TweenSlot{};
    ends = TweenSlotEnds{};
    s.ends = &ends;
    s.generation = generation;
    s.kind = kind;
    s.target = &target;
    // Zero, negative and NaN durations all become 0, which makes the tween finish in its first
    // step.
    s.duration = duration > 0 ? duration : 0;
    ends.createdFrame = m_engine.frameCount();
    s.live = true;
    m_active.push_back(index);
    return Tween(this, index, generation);
}

TweenSlot* TweenService::slot(uint32_t index, uint32_t generation) {
    if (index >= m_used) return nullptr;
    TweenSlot& s = at(index);
    // Both tests matter: live rejects a slot that has ended, the generation one that has since
    // been given to another tween.
    return s.live && s.generation == generation ? &s : nullptr;
}

void TweenService::end(uint32_t index) {
    TweenSlot& s = at(index);
    s.live = false;
    // Outstanding handles go dead here. Dropping the callbacks releases what they captured now
    // rather than at the slot's next use.
    ++s.generation;
    s.onUpdate = nullptr;
    s.ends->onStart = nullptr;
    s.ends->onComplete = nullptr;
    m_endedThisPhase.push_back(index);
}

// The tweens phase. Tweens started by a callback during it join the same
// pass and take their start step in it.
void TweenService::tweens(float) {
    const int64_t frame = m_engine.frameCount();
    const double dt = m_engine.deltaTime();
    // Goes by index and asks for the size each time, because a callback may start a tween, which
    // appends to m_active and can move its storage.
    for (size_t i = 0; i < m_active.size(); ++i)
        run(m_active[i], frame, dt);

    // Ended slots go back to the pool only now, so that none is reused while
    // the pass above still lists it.
    if (m_endedThisPhase.empty()) return;
    // Unlisted before being freed; a slot reused while still listed would run twice in a pass.
    std::erase_if(m_active, [this](uint32_t index) { return !at(index).live; });
    m_free.insert(m_free.end(), m_endedThisPhase.begin(), m_endedThisPhase.end());
    m_endedThisPhase.clear();
}

void TweenService::run(uint32_t index, int64_t frame, double dt) {
    TweenSlot& s = at(index);
    if (!s.live) return;
    try {
        if (!s.target) return end(index); // its object is gone: end quietly
        bool advance = true;
        if (!s.started) {
            // Started earlier in this frame: the start step takes no time.
            // Started after the tweens phase (or between frames): this
            // frame's time counts already.
            s.started = true;
            // A tween made in frame 7 before this phase starts with no time elapsed. One made
            // after the phase in frame 7 first runs in frame 8 and takes that frame's dt.
            advance = s.ends->createdFrame < frame;
            // Captured before onStart, so a change that callback makes to the target does not
            // shift the starting value.
            captureFrom(s, *s.target.get());
            if (s.ends->onStart) s.ends->onStart();
            // onStart may have destroyed the target, which is dereferenced below.
            if (!s.target) return end(index);
        }
        if (advance) s.elapsed += dt;
        // The tolerance lets summed frame times that fall a hair short of the total still count as
        // finished.
        const bool done = s.elapsed >= totalTime(s) - Time::kEpsilon || s.duration <= 0;
        const float progress = progressAt(s, done);
        const float eased = s.ease == Ease::Linear ? progress : applyEase(s.ease, progress);
        apply(s, *s.target.get(), eased);
        if (s.onUpdate)
            s.onUpdate(s.kind == TweenKind::Value ? mix(s.from.x, s.to.x, eased) : eased);
        if (!done) return;
        // The target is tested again because onUpdate may have destroyed it; the slot then ends
        // without onComplete. Ending comes after the callback, so handles still find the tween
        // during it.
        if (s.ends->onComplete && s.target) s.ends->onComplete();
        end(index);
    } catch (const std::exception& e) {
        // A throwing callback costs its own tween; the pass goes on with the next one.
        Log::error(std::string(e.what()) + " in a tween callback");
        end(index);
    }
}

} // namespace tether
