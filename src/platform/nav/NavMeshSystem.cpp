/*
 * Bakes the static colliders into a Recast mesh, plans paths on it with Detour, and walks the
 * registered agents along them. Queries bake on demand through ensureBaked, so a path can be asked
 * for before anyone has called bake. A found path is stored in the agent, and afterUpdate then
 * spends each frame's travel distance on its corners. Agents and system point at each other, so
 * add, remove and the destructor must keep both sides in step.
 */
#include "platform/nav/NavMeshSystem.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

namespace tether {

namespace {

// Limits both the polygons and the corners of one path, and sizes the stack buffers in findPath. A
// longer route comes back cut short.
constexpr int kMaxPath = 256;

// Triangles in the flat layout Recast reads: three floats per vertex and three indices per
// triangle. Each box adds 8 vertices and 12 triangles.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;

    // A box of half extents `half` around `centre`, turned by `rot`, with its
    // triangles wound outward (Recast reads the upward faces as floor).
    void addBox(const Vec3& centre, const Quat& rot, const Vec3& half) {
        const int base = static_cast<int>(verts.size() / 3);
        // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary
        // 101) is +x, -y, +z; the index sum below relies on this order.
        for (int i = 0; i < 8; ++i) {
            const Vec3 local((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                             (i & 4) ? half.z : -half.z);
            const Vec3 p = centre + rot * local;
            verts.insert(verts.end(), {p.x, p.y, p.z});
        }
        // Goes round the rim of a face, so that triangles 0-1-2 and 0-2-3 cover it without
        // overlapping.
        static const int uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                int idx[4];
                for (int k = 0; k < 4; ++k) {
                    int bits[3];
                    bits[axis] = side;
                    bits[(axis + 1) % 3] = uv[k][0];
                    bits[(axis + 2) % 3] = uv[k][1];
                    // For axis 0, side 1, k 1 the bits are 1, 1, 0, which gives base + 3: the
                    // corner at +x, +y, -z.
                    idx[k] = base + bits[0] + 2 * bits[1] + 4 * bits[2];
                }
                Vec3 axisDir(0);
                axisDir[axis] = side ? 1.0f : -1.0f;
                const Vec3 outward = rot * axisDir;
                const Vec3 n =
                    glm::cross(vertex(idx[1]) - vertex(idx[0]), vertex(idx[2]) - vertex(idx[0]));
                // A normal pointing inward means the ring runs the wrong way. Swapping its second
                // and fourth corners reverses it and keeps the same diagonal.
                if (glm::dot(n, outward) < 0) std::swap(idx[1], idx[3]);
                tris.insert(tris.end(), {idx[0], idx[1], idx[2], idx[0], idx[2], idx[3]});
            }
    }
    Vec3 vertex(int i) const {
        const size_t k = static_cast<size_t>(i) * 3;
        return {verts[k], verts[k + 1], verts[k + 2]};
    }
};

// An agent's own colliders (and those below it) walk with it: not floor.
bool carriesAgent(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().getComponent<NavMeshAgent>()) return true;
    return false;
}

} // namespace

// Keeps the Detour types out of the header and owns the mesh and the query.
struct NavMeshSystem::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int polys = 0;
    float cellHeight = 0.1f;

    ~Impl() { clear(); }
    // The query refers to the mesh, so it is freed first. Detour's free functions accept null, and
    // the pointers are nulled afterwards, so this can run before any bake and more than once.
    void clear() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
        polys = 0;
    }
};

NavMeshSystem::NavMeshSystem(Engine& engine) : m_impl(std::make_unique<Impl>()), m_engine(engine) {}

// Agents may outlive the system. Without this their onDisable or destructor would call remove on a
// destroyed object.
NavMeshSystem::~NavMeshSystem() {
    for (NavMeshAgent* a : m_agents)
        a->m_nav = nullptr;
}

NavMeshSystem& NavMeshSystem::of(Engine& engine) {
    return engine.service<NavMeshSystem>();
}

bool NavMeshSystem::hasNavMesh() const {
    return m_impl->query != nullptr;
}
int NavMeshSystem::polygonCount() const {
    return m_impl->polys;
}

// m_baked records an attempt, not a success: a scene with nothing walkable is not baked again on
// every query, only after forgetMesh or a direct call to bake.
void NavMeshSystem::ensureBaked() {
    if (!m_baked) bake();
}

void NavMeshSystem::forgetMesh() {
    m_baked = false;
    m_impl->clear();
}

bool NavMeshSystem::bake() {
    NavBakeSettings s;
    SceneManager* scenes = m_engine.findService<SceneManager>();
    if (!scenes) scenes = SceneManager::instance();
    if (scenes) {
        const NavmeshSettings& n = scenes->navmesh();
        s.agentRadius = n.agentRadius;
        s.agentHeight = n.agentHeight;
        s.agentClimb = n.agentClimb;
        s.agentSlope = n.agentSlope;
    }
    return bake(s);
}

bool NavMeshSystem::bake(const NavBakeSettings& s) {
    m_baked = true;
    m_impl->clear();

    Geometry geo;
    m_engine.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& comp : o.components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c || !c->isStatic() || c->isTrigger || carriesAgent(o)) continue;
            const ColliderShape shape = c->worldShape();
            const Quat rot = c->transform().rotation();
            // The shape's centre is already scaled but not yet rotated, so the rotation is applied
            // here.
            const Vec3 centre = c->transform().position() + rot * shape.center;
            Vec3 half = shape.halfExtents;
            if (shape.kind == ColliderShape::Sphere) half = Vec3(shape.radius);
            // The height includes the round ends: radius 0.5 and height 2 give half extents (0.5,
            // 1, 0.5).
            if (shape.kind == ColliderShape::Capsule)
                half = Vec3(shape.radius, shape.height * 0.5f, shape.radius);
            geo.addBox(centre, rot, half);
        }
    });
    if (geo.tris.empty()) return false;

    rcConfig cfg{};
    // Cell sizes follow the agent's radius. The default 0.5 gives cells 0.25 wide and 0.125 high.
    cfg.cs = std::clamp(s.agentRadius * 0.5f, 0.1f, 0.5f);
    cfg.ch = std::max(cfg.cs * 0.5f, 0.05f);
    cfg.walkableSlopeAngle = std::clamp(s.agentSlope, 0.0f, 89.0f);
    // Converts the agent to cells. Height and radius round up and climb rounds down, so rounding
    // never lets an agent through a tighter gap or up a higher step. With the defaults: 2 / 0.125
    // = 16 high, 0.4 / 0.125 = 3.2 becomes 3 of climb, 0.5 / 0.25 = 2 of radius.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes count cells, not units: 64 cells of 0.25 by 0.25 cover 4 square units. Smaller
    // isolated patches are dropped from the mesh.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    const int nverts = static_cast<int>(geo.verts.size() / 3);
    const int ntris = static_cast<int>(geo.tris.size() / 3);
    rcCalcBounds(geo.verts.data(), nverts, cfg.bmin, cfg.bmax);
    // The margin must be added before the grid size is computed from these bounds.
    for (int i = 0; i < 3; ++i) {
        cfg.bmin[i] -= cfg.cs;
        cfg.bmax[i] += cfg.cs;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    // Zero means not walkable. The marking step sets only triangles within the slope limit, so the
    // rest depend on this initial value.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    // Each stage reads the output of the one before. The first failure skips the rest through ok,
    // yet still reaches the frees below.
    bool ok = rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                  cfg.ch);
    if (ok) {
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.verts.data(), nverts,
                                geo.tris.data(), ntris, areas.data());
        ok = rcRasterizeTriangles(&ctx, geo.verts.data(), nverts, geo.tris.data(), areas.data(),
                                  ntris, *solid, cfg.walkableClimb);
    }
    if (ok) {
        // These filters change which spans count as walkable, so they must run before the compact
        // heightfield is built from the walkable ones.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        // Erosion pulls the mesh back from walls and ledges by the agent's radius, so a path can
        // be walked as a line without testing the body's width. The distance field has to exist
        // before the regions are built from it.
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
             rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) &&
             rcBuildDistanceField(&ctx, *chf) &&
             rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
             rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
             rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
             rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                   cfg.detailSampleMaxError, *dmesh);
    }
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (ok && pmesh->npolys > 0) {
        // The default query filter refuses polygons without flags.
        for (int i = 0; i < pmesh->npolys; ++i)
            pmesh->flags[i] = 1;
        // Recast's vertices are in cells, so the origin and cell sizes go along to place them in
        // the world. The walkable values here are in world units, hence taken from s and not from
        // cfg.
        dtNavMeshCreateParams params{};
        params.verts = pmesh->verts;
        params.vertCount = pmesh->nverts;
        params.polys = pmesh->polys;
        params.polyAreas = pmesh->areas;
        params.polyFlags = pmesh->flags;
        params.polyCount = pmesh->npolys;
        params.nvp = pmesh->nvp;
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
        params.walkableHeight = s.agentHeight;
        params.walkableRadius = s.agentRadius;
        params.walkableClimb = s.agentClimb;
        rcVcopy(params.bmin, pmesh->bmin);
        rcVcopy(params.bmax, pmesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        ok = dtCreateNavMeshData(&params, &data, &dataSize);
        m_impl->polys = pmesh->npolys;
        m_impl->cellHeight = cfg.ch;
    } else {
        ok = false;
    }
    // The tile data holds its own copy of what it needs, so the working objects are freed on
    // success and failure alike.
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    if (!ok) {
        m_impl->polys = 0;
        Log::warning("navigation: nothing walkable to bake a navigation mesh from");
        return false;
    }
    m_impl->mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds. After a failure it is
    // still ours to free.
    if (dtStatusFailed(m_impl->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        m_impl->clear();
        return false;
    }
    m_impl->query = dtAllocNavMeshQuery();
    // 2048 is the size of the search node pool, which limits how far one path search can spread.
    if (dtStatusFailed(m_impl->query->init(m_impl->mesh, 2048))) {
        m_impl->clear();
        return false;
    }
    return true;
}

bool NavMeshSystem::samplePosition(const Vec3& point, float maxDistance, Vec3& out) {
    ensureBaked();
    if (!m_impl->query) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    m_impl->query->findNearestPoly(&point.x, ext, &m_impl->filter, &ref, nearest);
    if (!ref) return false;
    out = Vec3(nearest[0], nearest[1], nearest[2]);
    // The search area is a box, so its corners reach beyond maxDistance. With a limit of 2, a
    // point offset by (1.5, 0, 1.5) is 2.12 away and gives false, although out has been written by
    // then.
    return glm::length(out - point) <= maxDistance + 1e-4f;
}

bool NavMeshSystem::findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) {
    corners.clear();
    ensureBaked();
    dtNavMeshQuery* q = m_impl->query;
    if (!q) return false;
    // Half extents of the search boxes. The start has to be near the mesh, while a destination
    // gets a second try in the wide box.
    const float near[3] = {2, 4, 2};
    const float wide[3] = {10, 20, 10};
    dtPolyRef startRef = 0, endRef = 0;
    float sp[3], ep[3];
    q->findNearestPoly(&from.x, near, &m_impl->filter, &startRef, sp);
    if (!startRef) return false;
    q->findNearestPoly(&to.x, near, &m_impl->filter, &endRef, ep);
    if (!endRef) q->findNearestPoly(&to.x, wide, &m_impl->filter, &endRef, ep);
    if (!endRef) return false;
    dtPolyRef path[kMaxPath];
    int n = 0;
    q->findPath(startRef, endRef, sp, ep, &m_impl->filter, path, &n, kMaxPath);
    if (n == 0) return false;
    float target[3] = {ep[0], ep[1], ep[2]};
    // When the goal can't be reached, the path ends at another polygon. The end point then becomes
    // the spot on that polygon closest to the goal.
    if (path[n - 1] != endRef) q->closestPointOnPoly(path[n - 1], ep, target, nullptr);
    float straight[kMaxPath * 3];
    int ns = 0;
    // Reduces the chain of polygons to the points where the walk turns, beginning with the start
    // itself.
    q->findStraightPath(sp, target, path, n, straight, nullptr, nullptr, &ns, kMaxPath);
    for (int i = 0; i < ns; ++i)
        corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    settleOnColliders(corners);
    return !corners.empty();
}

// The mesh lies up to a cell height above the floor it was baked from; put
// each corner back on the collider below it, so agents walk on the floor.
void NavMeshSystem::settleOnColliders(std::vector<Vec3>& corners) {
    PhysicsWorld* world = m_engine.findService<PhysicsWorld>();
    if (!world) return;
    // With cells 0.125 high the band is 0.25: the ray starts 0.25 above the corner and ends 0.25
    // below it. A corner whose ray misses keeps its mesh height.
    const float band = 2 * m_impl->cellHeight;
    for (Vec3& c : corners) {
        RaycastHit hit;
        if (world->raycast(c + Vec3(0, band, 0), Vec3(0, -1, 0), 2 * band, LayerMask{},
                           QueryTriggers::Ignore, &hit))
            c.y = hit.point.y;
    }
}

void NavMeshSystem::add(NavMeshAgent& agent) {
    // An agent registered already is left alone, so the list holds no duplicates and an agent is
    // never moved twice in a frame.
    if (agent.m_nav) return;
    agent.m_nav = this;
    m_agents.push_back(&agent);
}

void NavMeshSystem::remove(NavMeshAgent& agent) {
    if (agent.m_nav != this) return;
    agent.m_nav = nullptr;
    m_agents.erase(std::remove(m_agents.begin(), m_agents.end(), &agent), m_agents.end());
}

void NavMeshSystem::afterUpdate(float dt) {
    // Indexes: moving an agent never changes the list, but stay safe.
    for (size_t i = 0; i < m_agents.size(); ++i)
        moveAgent(*m_agents[i], dt);
}

namespace {
// Straight to corner `next`, then along the remaining legs, height differences included. An index
// past the end gives 0.
float pathLength(const Vec3& from, const std::vector<Vec3>& corners, size_t next) {
    if (next >= corners.size()) return 0;
    float total = glm::length(corners[next] - from);
    for (size_t i = next + 1; i < corners.size(); ++i)
        total += glm::length(corners[i] - corners[i - 1]);
    return total;
}
} // namespace

void NavMeshSystem::moveAgent(NavMeshAgent& a, float dt) {
    // A stopped agent keeps its path and later sets off again from rest. The test on dt also
    // protects the division that gives the velocity.
    if (!a.m_hasPath || a.m_stopped || dt <= 0) {
        a.m_velocity = Vec3(0);
        a.m_speed = 0;
        return;
    }
    Transform& t = a.transform();
    const Vec3 lift(0, a.baseOffset, 0);
    const Vec3 pos = t.position() - lift;
    const float remaining = pathLength(pos, a.m_corners, a.m_corner);
    const float stopAt = std::max(a.stoppingDistance, 0.0f);
    // Arrival keeps the path, so hasPath() stays true until ResetPath. The small slack absorbs
    // rounding that would otherwise leave a tiny distance never covered.
    if (remaining <= stopAt + 1e-4f) {
        a.m_remaining = remaining;
        a.m_velocity = Vec3(0);
        a.m_speed = 0;
        return;
    }
    float target = std::max(a.speed, 0.0f);
    // The highest speed that can still brake to rest in the distance left, from v² = 2ad.
    // Acceleration 8 with 0.25 to go allows sqrt(4) = 2; from speed 3.5 braking begins about 0.77
    // before the stop.
    if (a.autoBraking && a.acceleration > 0)
        target = std::min(target, std::sqrt(2 * a.acceleration * (remaining - stopAt)));
    // Only speeding up is gradual: from rest, acceleration 8 over 0.02 s gives 0.16. A lower
    // target applies at once, which lets the braking curve above be followed exactly.
    if (a.m_speed < target)
        a.m_speed = std::min(target, a.m_speed + std::max(a.acceleration, 0.0f) * dt);
    else
        a.m_speed = target;
    // Capped so that a long frame can't carry the agent past its stopping distance.
    float travel = std::min(a.m_speed * dt, remaining - stopAt);

    Vec3 p = pos;
    Vec3 heading(0);
    // One frame may pass several corners: with 0.5 to travel and a corner 0.2 ahead, the last 0.3
    // goes into the next leg. At the final corner the index stays put, so it remains valid.
    while (travel > 1e-6f && a.m_corner < a.m_corners.size()) {
        const Vec3 d = a.m_corners[a.m_corner] - p;
        const float len = glm::length(d);
        // A leg of almost no length keeps the previous heading and avoids dividing by zero.
        if (len > 1e-6f) heading = d / len;
        if (len <= travel) {
            p = a.m_corners[a.m_corner];
            travel -= len;
            if (a.m_corner + 1 < a.m_corners.size())
                ++a.m_corner;
            else
                break;
        } else {
            p += heading * travel;
            travel = 0;
        }
    }
    // Taken from the distance really covered, so it can be lower than m_speed on a bend or on the
    // final step.
    a.m_velocity = (p - pos) / dt;
    t.setPosition(p + lift);
    a.m_remaining = pathLength(p, a.m_corners, a.m_corner);

    // Turn toward where it walks, about the vertical only.
    if (heading.x * heading.x + heading.z * heading.z > 1e-8f) {
        // Yaw 0 faces +z and 90 faces +x, hence x before z. A purely vertical heading has no yaw
        // and is skipped above.
        const float yaw = glm::degrees(std::atan2(heading.x, heading.z));
        const Vec3 e = t.eulerAngles();
        const float maxTurn = std::max(a.angularSpeed, 0.0f) * dt;
        // At 120 degrees per second a 0.02 s frame turns at most 2.4 degrees. Walking doesn't wait
        // for the turn, so an agent may move sideways for a while.
        const float turn = std::clamp(math::deltaAngle(e.y, yaw), -maxTurn, maxTurn);
        t.setEulerAngles({e.x, e.y + turn, e.z});
    }
}

} // namespace tether
