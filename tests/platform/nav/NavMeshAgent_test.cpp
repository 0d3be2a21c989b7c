/*
 * Walks agents over a floor with one wall and checks route, speed, stopping, disabling and the
 * reporting of bad values. The fixture's constructor places the boxes, and the tests never ask for
 * a bake: SetDestination has to find a mesh of those colliders by itself. The walking tests then
 * step the engine and read the agent's position, so their times are engine time.
 */
#include <gtest/gtest.h>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/reflect/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace tether::testing {
namespace {

class NavTest : public EngineFixture {
  protected:
    NavTest() {
        // The centre at -0.5 and a height of 1 put the top at y = 0; the floor reaches from -15 to
        // 15 in x and z.
        box("Floor", {0, -0.5f, 0}, {30, 1, 30});
        box("Wall", {-2, 1.5f, 0}, {16, 3, 0.5f}); // from x = -10 to 6, across the way
    }
    void box(const char* name, Vec3 pos, Vec3 size) {
        GameObject& o = object(name);
        // Kept off while it is built, so the collider has its position and size before it becomes
        // active.
        o.setActive(false);
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>().size = size;
        o.setActive(true);
    }
    NavMeshAgent& agent(Vec3 pos) {
        GameObject& o = object("Monster");
        o.transform().setPosition(pos);
        return o.addComponent<NavMeshAgent>();
    }
};

TEST_F(NavTest, AgentWalksAroundAnObstacleToItsDestination) {
    NavMeshAgent& a = agent({0, 0, -5});
    ASSERT_TRUE(a.SetDestination({0, 0, 5}));
    // A straight path has two corners, its start and its end, so a third means a turn.
    EXPECT_GT(a.pathCorners().size(), 2u); // it has to turn at the wall's end
    // The direct line from z = -5 to 5 is 10 long, and a detour must be longer.
    EXPECT_GT(a.remainingDistance(), 10.0f);
    bool crossedThroughWall = false;
    Vec3 last = a.transform().position();
    for (int i = 0; i < 600; ++i) {
        stepFrames(1);
        const Vec3 p = a.transform().position();
        // A change in the sign of z means the agent crossed the wall's line. The near end is at x
        // = 6, so a crossing at a smaller x counts as going through.
        if ((last.z < 0) != (p.z < 0) && p.x < 6.0f) crossedThroughWall = true;
        last = p;
    }
    EXPECT_FALSE(crossedThroughWall);
    EXPECT_NEAR(a.transform().position().x, 0.0f, 0.05f);
    EXPECT_NEAR(a.transform().position().z, 5.0f, 0.05f);
    EXPECT_NEAR(a.transform().position().y, 0.0f, 1e-3f); // on the floor, not the mesh above it
    EXPECT_NEAR(a.remainingDistance(), 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(a.velocity()), 0.0f, 1e-4f);
    // It faces the way it last walked: from the wall's end back toward x = 0.
    EXPECT_GT(a.transform().eulerAngles().y, 180.0f);
}

TEST_F(NavTest, AgentKeepsToItsSpeedAndStopsShortByTheStoppingDistance) {
    NavMeshAgent& a = agent({8, 0, -8});
    a.speed = 2;
    a.acceleration = 100;
    a.stoppingDistance = 1;
    ASSERT_TRUE(a.SetDestination({8, 0, -2}));
    stepSeconds(1);
    // -8 + 2 * 1 = -6 after one second; the high acceleration keeps the loss at the start within
    // the tolerance.
    EXPECT_NEAR(a.transform().position().z, -6.0f, 0.1f);
    stepSeconds(4);
    // The goal is at -2 and the stopping distance is 1, so the agent rests at -3 with 1 still
    // remaining.
    EXPECT_NEAR(a.transform().position().z, -3.0f, 0.05f);
    EXPECT_NEAR(a.remainingDistance(), 1.0f, 0.05f);
}

TEST_F(NavTest, DisabledAgentNeitherMovesNorPlans) {
    NavMeshAgent& a = agent({8, 0, -8});
    ASSERT_TRUE(a.SetDestination({8, 0, 8}));
    stepSeconds(0.5);
    const Vec3 held = a.transform().position();
    a.setEnabled(false);
    EXPECT_FALSE(a.hasPath());
    stepSeconds(1);
    EXPECT_EQ(a.transform().position(), held);
    // The refused call must not be remembered either, or the agent would set off once it is
    // enabled again.
    EXPECT_FALSE(a.SetDestination({8, 0, 8}));
    EXPECT_TRUE(log.contains("\"SetDestination\" can only be called on an active agent that has "
                             "been placed on a NavMesh."));
    stepSeconds(1);
    EXPECT_EQ(a.transform().position(), held);
    a.setEnabled(true);
    stepSeconds(1);
    EXPECT_EQ(a.transform().position(), held); // re-enabling does not bring the old path back
    ASSERT_TRUE(a.SetDestination({8, 0, 8}));
    stepSeconds(1);
    EXPECT_GT(a.transform().position().z, held.z + 1);
}

TEST_F(NavTest, NegativeAgentValuesAreReportedAtLoad) {
    GameObject& o = object("Monster");
    o.setActive(false);
    auto& a = o.addComponent<NavMeshAgent>();
    a.speed = -3;
    a.stoppingDistance = -1;
    // The values are checked on activation, so they have to be set while the object is still off.
    o.setActive(true);
    EXPECT_TRUE(log.contains("/Monster: NavMeshAgent.speed: negative value -3; 0 is used"));
    EXPECT_TRUE(
        log.contains("/Monster: NavMeshAgent.stoppingDistance: negative value -1; 0 is used"));
    EXPECT_FALSE(log.contains("NavMeshAgent.acceleration"));
}

TEST_F(NavTest, DestinationOffTheMeshLeadsToTheNearestReachablePoint) {
    NavMeshAgent& a = agent({8, 0, -8});
    ASSERT_TRUE(a.SetDestination({8, 0, 20})); // beyond the floor's edge at z = 15
    stepSeconds(12);
    // The agent should come close to the edge at 15 without passing it; the lower bound leaves
    // room for a mesh that ends short of the floor.
    EXPECT_GT(a.transform().position().z, 13.5f);
    EXPECT_LT(a.transform().position().z, 15.0f);
}

TEST_F(NavTest, ScenarioFieldsReachTheAgent) {
    NavMeshAgent& a = agent({8, 0, -8});
    const TypeInfo* type = a.type();
    ASSERT_NE(type, nullptr);
    // Fields are looked up by name at run time, so a renamed one would still compile and is caught
    // here.
    for (const char* name : {"speed", "acceleration", "angularSpeed", "stoppingDistance",
                             "destination", "remainingDistance", "isStopped"})
        EXPECT_NE(type->findField(name), nullptr) << name;
}

} // namespace
} // namespace tether::testing
