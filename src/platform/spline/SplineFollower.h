#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace tether {

template <class T>
class TypeBuilder;
class SplineComputer;

enum class SplineDirection { Forward, Backward };

/// A list of callbacks that subscribers add and remove one at a time, keyed
/// by who subscribed: the same subscriber may be on it several times, and
/// each unsubscribe removes one of its entries (the latest).
class SplineEvent {
  public:
    void subscribe(const void* subscriber, std::function<void()> callback);
    /// False when `subscriber` had no entry left.
    bool unsubscribe(const void* subscriber);
    /// Calls every entry from a snapshot: changes made by a callback count
    /// from the next firing on.
    void fire() const;
    size_t count() const { return m_entries.size(); }

  private:
    struct Entry {
        const void* subscriber;
        std::function<void()> callback;
    };
    std::vector<Entry> m_entries;
};

/// Moves its object along a spline while `follow` is set, at `followSpeed`
/// scene units per second, and reports arriving at either end.
class SplineFollower : public Component {
  public:
    Ref<SplineComputer> spline;
    bool follow = false;
    float followSpeed = 1;
    SplineDirection direction = SplineDirection::Forward;
    /// Where the follower is, 0 (beginning) to 1 (end).
    float percent = 0;

    /// Fired when a step brings the follower onto the beginning (moving
    /// backward) or the end (moving forward) from somewhere else.
    SplineEvent onBeginningReached;
    SplineEvent onEndReached;

    void update() override;
    void start() override;

    void SetPercent(float p);
    static void reflect(TypeBuilder<SplineFollower>& t);

  private:
    void place();
};

} // namespace tether
