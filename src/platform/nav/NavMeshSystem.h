#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/System.h"

namespace tether {

class Engine;
class NavMeshAgent;

/// How the navigation mesh is baked: the agent it is made for. A scene's
/// "navmesh" object gives these.
struct NavBakeSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;  // highest step, units
    float agentSlope = 45.0f; // steepest walkable slope, degrees
};

/// The navigation service of one Engine: a Recast navigation mesh baked from
/// the scene's static solid colliders, path queries on it (Detour), and the
/// agents, which it moves each frame after the components' update. Created on
/// first use and owned by the engine; the scene manager bakes it as a scene
/// with agents loads (and for every later scene).
class NavMeshSystem : public System {
  public:
    explicit NavMeshSystem(Engine& engine);
    ~NavMeshSystem() override;
    static NavMeshSystem& of(Engine& engine);

    void afterUpdate(float dt) override;

    /// Bakes from every static solid collider (enabled on an active object,
    /// without a body, never moved, not on an agent): boxes as boxes, spheres
    /// and capsules as their bounding boxes.
    /// False when there is nothing walkable.
    bool bake(const NavBakeSettings& settings);
    /// Bakes with the loaded scene's settings (defaults without a scene).
    bool bake();
    bool hasNavMesh() const;
    /// Bakes first if no mesh has been baked since the last scene load.
    void ensureBaked();
    /// Drops the mesh: the next path query bakes one for the scene loaded now.
    void forgetMesh();
    int polygonCount() const;
    size_t agentCount() const { return m_agents.size(); }

    /// Corners of the path from `from` to `to`, both moved onto the mesh. A
    /// destination off the mesh or out of reach gives a path to the nearest
    /// reachable point. False when either end is far from the mesh.
    bool findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);
    /// The nearest point of the mesh within `maxDistance`.
    bool samplePosition(const Vec3& point, float maxDistance, Vec3& out);

    // Used by NavMeshAgent.
    void add(NavMeshAgent& agent);
    void remove(NavMeshAgent& agent);

  private:
    void moveAgent(NavMeshAgent& agent, float dt);
    void settleOnColliders(std::vector<Vec3>& corners);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    Engine& m_engine;
    std::vector<NavMeshAgent*> m_agents;
    bool m_baked = false;
};

} // namespace tether
