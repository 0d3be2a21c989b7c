// Every chapter the store can hold starts cleanly in the shipped game scene:
// the player stands at its spawn point, only its tips panel is up, the later
// chapters' objects are switched on only for their own chapter, the lift rides
// where the chapter begins with a ride, and nothing is logged as an error.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace tether::testing {
namespace {

struct ChapterStart {
    int stored;
    int played;  // a stored 7 plays the last chapter the scene has
    float liftY; // the car's height once the start ride is over
    int tips;    // the tips panel shown, -1 for none
};

const ChapterStart kStarts[] = {
    {0, 0, 0, 0},  {1, 1, 0, 1},  {2, 2, -6.5f, 2}, {3, 3, 10.5f, 3},
    {4, 4, 0, -1}, {5, 5, 0, -1}, {6, 6, -13, -1},  {7, 6, -13, -1},
};

// Test output names the case, not its bytes.
void PrintTo(const ChapterStart& c, std::ostream* os) {
    *os << "stored " << c.stored << ", plays chapter " << c.played;
}

class LevelChaptersTest : public EngineFixture, public ::testing::WithParamInterface<ChapterStart> {
  protected:
    LevelChaptersTest() { PrefStore::use(nullptr); }
    ~LevelChaptersTest() override { PrefStore::use(nullptr); }
    SceneManager& manager = engine.service<SceneManager>();

    GameObject& at(const std::string& path) {
        GameObject* o = engine.findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
};

TEST_P(LevelChaptersTest, StartsAtItsSpawnWithItsTipsAndItsRide) {
    const ChapterStart c = GetParam();
    PrefStore::setInt("chapter", c.stored);
    std::string error;
    ASSERT_TRUE(
        manager.loadBuildFile(std::string(TETHER_SOURCE_DIR) + "/content/build.json", error))
        << error;
    ASSERT_TRUE(manager.loadNow("MC_maps", error)) << error;
    stepFrames(1);

    const Vec3 spawn = at("/Spawns/Spawn" + std::to_string(c.played)).transform().position();
    const Vec3 rig = at("/PlayerRig").transform().position();
    EXPECT_NEAR(rig.x, spawn.x, 1e-4);
    EXPECT_NEAR(rig.z, spawn.z, 1e-4);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(at("/Canvas/Tips" + std::to_string(t)).activeSelf(), t == c.tips) << t;
    for (int k = 4; k < 7; ++k)
        EXPECT_EQ(at("/Chapters/Chapter" + std::to_string(k)).activeSelf(), k == c.played) << k;

    stepSeconds(5); // chapter 6 waits 2 s before its 2 s ride
    EXPECT_NEAR(at("/Elevator").transform().position().y, c.liftY, 1e-3);
    if (c.liftY != 0) { // riding chapters begin in the car and arrive with it
        EXPECT_NEAR(at("/PlayerRig/Player").transform().position().y, c.liftY + 0.76f, 0.1f);
    }
    for (const auto& line : log.lines)
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(EveryStoredChapter, LevelChaptersTest, ::testing::ValuesIn(kStarts),
                         [](const auto& info) {
                             return "Stored" + std::to_string(info.param.stored);
                         });

} // namespace
} // namespace tether::testing
