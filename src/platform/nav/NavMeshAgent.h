#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;
class NavMeshSystem;

/// Walks its object along paths on the navigation mesh: each frame, after the
/// components' update, it turns toward the next corner at `angularSpeed`,
/// speeds up at `acceleration` to `speed`, and stops `stoppingDistance` short
/// of the destination. A disabled agent neither moves nor plans; disabling it
/// drops its path.
class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f; // degrees per second
    float stoppingDistance = 0.0f;
    /// Slow down in time to stop at the destination.
    bool autoBraking = true;
    /// How far above the mesh the object's position is kept.
    float baseOffset = 0.0f;

    ~NavMeshAgent() override;
    void awake() override;
    /// Logs negative speeds and distances.
    void validate() const;
    void onEnable() override;
    void onDisable() override;

    /// Plans a path to `target`; false (and an error line) when the agent is
    /// disabled or off the mesh, or no path exists.
    bool SetDestination(const Vec3& target);
    Vec3 destination() const { return m_destination; }
    /// Distance left along the path; 0 without one.
    float remainingDistance() const { return m_remaining; }
    bool isStopped() const { return m_stopped; }
    void setIsStopped(bool stopped) { m_stopped = stopped; }
    bool hasPath() const { return m_hasPath; }
    Vec3 velocity() const { return m_velocity; }
    void ResetPath();
    /// Puts the agent at `position` at once (on the mesh), dropping its path.
    bool warp(const Vec3& position);
    const std::vector<Vec3>& pathCorners() const { return m_corners; }

    static void reflect(TypeBuilder<NavMeshAgent>& t);

  private:
    friend class NavMeshSystem;
    Vec3 m_destination{0};
    float m_remaining = 0;
    bool m_stopped = false;
    bool m_hasPath = false;
    Vec3 m_velocity{0};
    float m_speed = 0; // current speed along the path
    std::vector<Vec3> m_corners;
    size_t m_corner = 0;            // index of the corner being walked to
    NavMeshSystem* m_nav = nullptr; // while registered
};

} // namespace tether
