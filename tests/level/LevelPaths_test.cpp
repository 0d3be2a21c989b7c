// The shipped level, walked by the navigation mesh: from each chapter's spawn
// point to every place its walkthrough has to reach. Doors are baked into the
// mesh as they stand, so the mesh is baked again once the chapter's doors are
// open, as the player would find them.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/nav/NavMeshSystem.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "world/DoorAnimation.h"

namespace tether::testing {
namespace {

struct Goal {
    const char* name;
    Vec3 place;
};

class LevelPathsTest : public EngineFixture {
  protected:
    LevelPathsTest() {
        PrefStore::use(nullptr);
        std::string error;
        EXPECT_TRUE(
            manager.loadBuildFile(std::string(TETHER_SOURCE_DIR) + "/content/build.json", error))
            << error;
        EXPECT_TRUE(manager.loadNow("MC_maps", error)) << error;
        stepFrames(2);
    }
    ~LevelPathsTest() override { PrefStore::use(nullptr); }
    SceneManager& manager = engine.service<SceneManager>();

    GameObject& at(const char* path) {
        GameObject* o = engine.findPath(path);
        if (!o) throw std::runtime_error(std::string("no object ") + path);
        return *o;
    }
    void rollUp(const char* door) { at(door).getComponent<DoorAnimation>()->DoorOpenOnly(); }
    Vec3 spawn(int chapter) {
        return at(("/Spawns/Spawn" + std::to_string(chapter)).c_str()).transform().position();
    }
    /// How far short of `to` the best path from `from` ends, on the ground.
    float shortfall(const Vec3& from, const Vec3& to) {
        std::vector<Vec3> corners;
        if (!NavMeshSystem::of(engine).findPath(from, to, corners) || corners.empty())
            return INFINITY;
        const Vec3 end = corners.back();
        return std::hypot(end.x - to.x, end.z - to.z);
    }
    void openEverything() {
        for (const char* door : {"/Chapters/Chapter0/Door0", "/Chapters/Chapter0/EastDoor",
                                 "/Chapters/Chapter1/StoreDoor", "/Chapters/Chapter1/Poles"})
            rollUp(door);
        at("/Chapters/Chapter1/MarketDoor/Glass/@Glass (single mesh)").setActive(false);
        at("/Building/Shaft/GateF1").setActive(false);
        stepSeconds(2);
        ASSERT_TRUE(NavMeshSystem::of(engine).bake());
    }
};

const std::vector<Goal> kChapter0 = {
    {"torch shelf", {-22, 0, 3.5}}, {"key hook", {-22, 0, -3}}, {"glass", {-15, 0, 0}},
    {"office", {-4.5, 0, 0}},       {"lobby", {-1, 0, 0}},
};
const std::vector<Goal> kChapter1 = {
    {"hook", {7, 0, 0}},         {"red plate", {14, 0, -3}},  {"store key", {16, 0, 3.5}},
    {"second pole", {27, 0, 0}}, {"shop door", {27, 0, 9.3}}, {"shop", {27, 0, 13.5}},
    {"counter", {20, 0, 13.5}},  {"back door", {7, 0, 13.5}}, {"lift car", {0, 0, 18.3}},
};

TEST_F(LevelPathsTest, EveryWalkthroughPlaceIsReachableOnFootOnceTheDoorsAreOpen) {
    openEverything();
    for (const auto& [chapter, goals] : {std::pair{0, kChapter0}, std::pair{1, kChapter1}})
        for (const Goal& goal : goals)
            EXPECT_LT(shortfall(spawn(chapter), goal.place), 0.6f)
                << "chapter " << chapter << ": " << goal.name;
}

TEST_F(LevelPathsTest, ClosedDoorsKeepTheRoomsBehindThemApart) {
    // As the scene loads: the hall door and the lift gate are shut.
    ASSERT_TRUE(NavMeshSystem::of(engine).bake());
    EXPECT_LT(shortfall(spawn(0), {-22, 0, -3}), 0.6f);
    EXPECT_GT(shortfall(spawn(0), {-15, 0, 0}), 2.0f) << "through the locked hall door";
    EXPECT_GT(shortfall(spawn(1), {0, 0, 18.3}), 1.0f) << "through the closed lift gate";
}

} // namespace
} // namespace tether::testing
