#pragma once
// Fire-and-forget tweens. Game code starts one with a Tweens:: function and,
// in the same statement, sets its callbacks, easing and loops on the handle it
// gets back; nothing keeps the handle. Every tween names the object it works
// on: once that object is destroyed the tween ends quietly, without further
// callbacks. Timing against the frame is in docs/frame-order.md ("Tweens").
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/System.h"
#include "platform/tween/Ease.h"

namespace tether {

class Engine;
class Component;
class Transform;
class TweenService;
class CanvasGroup;
class RectTransform;
struct TweenSlot;

using FloatGetter = float (*)(Object&);
using FloatSetter = void (*)(Object&, float);
using Vec3Getter = Vec3 (*)(Object&);
using Vec3Setter = void (*)(Object&, const Vec3&);

/// The handle of a started tween, for setting it up. Callbacks that capture
/// no more than two pointers are stored without allocating. A handle to a
/// tween that has ended does nothing.
class Tween {
  public:
    Tween() = default;
    /// At the tween's start step (its first tween phase, see frame-order.md).
    Tween& onStart(std::function<void()> callback);
    /// After each step has applied the value: the value of a value tween, the
    /// eased progress (0..1 of the current pass) for the other kinds.
    Tween& onUpdate(std::function<void(float)> callback);
    /// Once, after the last step has applied the exact end value.
    Tween& onComplete(std::function<void()> callback);
    Tween& setEase(Ease ease);
    /// Runs there and back `loops` times (one loop = there and back; the
    /// tween ends where it started). -1 runs forever.
    Tween& pingPong(int loops);
    bool alive() const;

  private:
    friend class TweenService;
    friend class Tweens;
    Tween(TweenService* service, uint32_t index, uint32_t generation)
        : m_service(service), m_index(index), m_generation(generation) {}
    TweenSlot* slot() const;
    TweenService* m_service = nullptr;
    uint32_t m_index = 0;
    uint32_t m_generation = 0;
};

/// Starting tweens. Durations are seconds of the scaled game clock.
class Tweens {
  public:
    /// From `from` to `to`; `owner` is the object whose callbacks run (a
    /// component or game object): its destruction ends the tween quietly.
    static Tween value(Object& owner, float from, float to, float duration);

    /// World position, whole or one axis (0 x, 1 y, 2 z); the other axes are
    /// read again at every step, so other movement of them is not undone.
    static Tween move(Transform& target, const Vec3& to, float duration);
    static Tween moveAxis(Transform& target, int axis, float to, float duration);
    static Tween moveX(Transform& t, float to, float d) { return moveAxis(t, 0, to, d); }
    static Tween moveY(Transform& t, float to, float d) { return moveAxis(t, 1, to, d); }
    static Tween moveZ(Transform& t, float to, float d) { return moveAxis(t, 2, to, d); }
    /// Local position, whole or one axis.
    static Tween moveLocal(Transform& target, const Vec3& to, float duration);
    static Tween moveLocalAxis(Transform& target, int axis, float to, float duration);
    static Tween moveLocalY(Transform& t, float to, float d) { return moveLocalAxis(t, 1, to, d); }
    /// Local scale.
    static Tween scale(Transform& target, const Vec3& to, float duration);
    /// Turns about the vertical axis to world yaw `yaw` (degrees) the shorter
    /// way; the other two world angles are kept as they are at each step.
    static Tween rotateYaw(Transform& target, float yaw, float duration);

    /// A value read and written through accessors of `target`.
    static Tween floatTo(Object& target, FloatGetter get, FloatSetter set, float to,
                         float duration);
    static Tween vec3To(Object& target, Vec3Getter get, Vec3Setter set, const Vec3& to,
                        float duration);

    /// Canvas-group opacity and a UI rect's anchored position (three values).
    static Tween fade(CanvasGroup& group, float to, float duration);
    static Tween anchorPos(RectTransform& rect, const Vec3& to, float duration);

    /// Tweens running now (ended ones are not counted).
    static size_t liveCount();
};

enum class TweenKind : uint8_t {
    Value,
    Position,
    LocalPosition,
    Scale,
    Yaw,
    Float,
    Vector,
};

/// What a pooled tween needs only at its start and end, kept apart so that
/// the per-frame pass walks less memory.
struct TweenSlotEnds {
    int64_t createdFrame = 0;
    bool fromGiven = false;
    FloatGetter getFloat = nullptr;
    Vec3Getter getVec3 = nullptr;
    std::function<void()> onStart;
    std::function<void()> onComplete;
};

/// One pooled tween: what every step reads. Plain data; the service reuses
/// slots.
struct TweenSlot {
    double elapsed = 0;
    Vec3 from{0}, to{0};
    float duration = 0;
    int32_t loops = 1;
    uint32_t generation = 1;
    Ref<Object> target;
    TweenKind kind = TweenKind::Value;
    int8_t axis = -1; // -1: the whole vector
    Ease ease = Ease::Linear;
    bool live = false;
    bool started = false;
    bool pingPong = false;
    FloatSetter setFloat = nullptr;
    Vec3Setter setVec3 = nullptr;
    std::function<void(float)> onUpdate;
    TweenSlotEnds* ends = nullptr; // this slot's half in the service's other table
};

/// Runs every live tween in the tweens phase of the frame. Owned by the
/// engine (Engine::service), created with the first tween.
class TweenService : public System {
  public:
    explicit TweenService(Engine& engine);
    ~TweenService() override;
    static TweenService& current();

    void tweens(float dt) override;

    Tween start(TweenKind kind, Object& target, float duration);
    TweenSlot* slot(uint32_t index, uint32_t generation);
    size_t liveCount() const { return m_active.size() - m_endedThisPhase.size(); }
    /// Slots reserved up front, so that starting tweens allocates nothing.
    void reserve(size_t count);

  private:
    void run(uint32_t index, int64_t frame, double dt);
    void end(uint32_t index);

    Engine& m_engine;
    // Slots in fixed chunks: they stay put while the pool grows (a callback may
    // start tweens mid-pass) and sit next to each other for the pass.
    static constexpr uint32_t kChunkBits = 10;
    TweenSlot& at(uint32_t index) {
        return m_chunks[index >> kChunkBits][index & ((1u << kChunkBits) - 1)];
    }
    std::vector<std::unique_ptr<TweenSlot[]>> m_chunks;
    std::vector<std::unique_ptr<TweenSlotEnds[]>> m_endChunks;
    uint32_t m_capacity = 0;
    uint32_t m_used = 0;            // slots below this index have been handed out
    std::vector<uint32_t> m_active; // in start order
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_endedThisPhase;
};

} // namespace tether
