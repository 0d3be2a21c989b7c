#include <gtest/gtest.h>

#include "platform/core/Layers.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace tether::testing {
namespace {

// A floor split by a wall with a 1.6-unit doorway at x = 0; the agent stands
// on one side. Whether it may use the doorway depends on the scene's agent
// radius.
std::string sceneWithRadius(float radius) {
    return R"({"navmesh": {"agentRadius": )" + std::to_string(radius) + R"(, "agentHeight": 2,
        "agentClimb": 0.4, "agentSlope": 45},
      "objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
        {"name": "WallLeft", "position": [-6.8, 1.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [12, 3, 0.5]}}]},
        {"name": "WallRight", "position": [5.8, 1.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [10, 3, 0.5]}}]},
        {"name": "Monster", "position": [0, 0, -5],
         "components": [{"type": "NavMeshAgent", "fields": {"speed": 5}}]}]})";
}

class NavSceneTest : public EngineFixture {
  protected:
    NavSceneTest() {
        dir.write("build.json", R"({"scenes": [{"name": "Narrow", "file": "scenes/Narrow.json"},
            {"name": "Wide", "file": "scenes/Wide.json"},
            {"name": "Sleeping", "file": "scenes/Sleeping.json"},
            {"name": "Bare", "file": "scenes/Bare.json"}]})");
        dir.write("scenes/Narrow.json", sceneWithRadius(0.5f));
        dir.write("scenes/Wide.json", sceneWithRadius(1.2f));
        // The monster waits switched off, as in the chapters before it hunts.
        dir.write("scenes/Sleeping.json", R"({"objects": [
            {"name": "Floor", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
            {"name": "Monster", "active": false,
             "components": [{"type": "NavMeshAgent"}]}]})");
        dir.write("scenes/Bare.json", R"({"objects": [{"name": "Floor", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]}]})");
        std::string error;
        EXPECT_TRUE(manager.loadBuildFile((dir.path() / "build.json").string(), error)) << error;
    }
    ~NavSceneTest() override { Layers::resetToDefaults(); }
    TempDir dir;
    SceneManager& manager = engine.service<SceneManager>();

    float pathLengthThroughScene(const char* scene) {
        std::string error;
        EXPECT_TRUE(manager.loadNow(scene, error)) << error;
        stepFrames(1);
        auto* agent = engine.findPath("/Monster")->getComponent<NavMeshAgent>();
        EXPECT_TRUE(agent->SetDestination({0, 0, 5}));
        return agent->remainingDistance();
    }
};

TEST_F(NavSceneTest, SceneAgentSettingsDecideWhereTheMeshReaches) {
    EXPECT_NEAR(pathLengthThroughScene("Narrow"), 10.0f, 0.3f); // straight through the doorway
    manager.loadScene("Wide");
    stepFrames(1); // the load applies at the start of the frame and bakes again
    auto* agent = engine.findPath("/Monster")->getComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    EXPECT_GT(agent->remainingDistance(), 20.0f); // too wide for the doorway: around the wall
}

// The bake of a large level is a long stop: it belongs to the load of a scene
// whose agent is about from the start, never to the first path it asks for.
// A scene whose agent sleeps skips it and drops the mesh of the scene before.
TEST_F(NavSceneTest, TheLoadBakesWhenAnAgentIsAboutAndASleepingOneGetsTheMeshOfItsScene) {
    std::string error;
    ASSERT_TRUE(manager.loadNow("Bare", error)) << error;
    EXPECT_EQ(engine.findService<NavMeshSystem>(), nullptr); // no agent, no bake
    ASSERT_TRUE(manager.loadNow("Narrow", error)) << error;
    NavMeshSystem* nav = engine.findService<NavMeshSystem>();
    ASSERT_NE(nav, nullptr);
    EXPECT_TRUE(nav->hasNavMesh());
    ASSERT_TRUE(manager.loadNow("Sleeping", error)) << error;
    EXPECT_FALSE(nav->hasNavMesh()); // not Narrow's mesh any more
    engine.findPath("/Monster")->setActive(true);
    stepFrames(1);
    auto* agent = engine.findPath("/Monster")->getComponent<NavMeshAgent>();
    EXPECT_TRUE(agent->SetDestination({0, 0, 5}));
    EXPECT_TRUE(nav->hasNavMesh());
    EXPECT_NEAR(agent->remainingDistance(), 5.0f, 0.3f); // open floor: straight there
}

TEST_F(NavSceneTest, EachLoadBakesForItsOwnScene) {
    EXPECT_NEAR(pathLengthThroughScene("Narrow"), 10.0f, 0.3f);
    EXPECT_GT(pathLengthThroughScene("Wide"), 20.0f); // not the mesh of the scene before
}

} // namespace
} // namespace tether::testing
