// The basement (chapter 2) and the top floor (chapter 3) of the shipped level,
// loaded at a stored chapter: a chapter starts with its own parts where the
// file has them, and a later chapter finds them as the player left them
// (bridge across, gates turned, boards fallen, stairwell door open), because
// the markers replay what happened.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace tether::testing {
namespace {

class LowerAndUpperFloorsTest : public EngineFixture {
  protected:
    ~LowerAndUpperFloorsTest() override { PrefStore::use(nullptr); }

    // Loads the game scene at `chapter` and lets the start and every
    // replayed movement (a 3 s slide at most) run out.
    void startAt(int chapter) {
        PrefStore::use(PrefStore::memory());
        PrefStore::setInt("chapter", chapter);
        PrefStore::setInt("TotalPassChapter", chapter);
        SceneManager& scenes = engine.service<SceneManager>();
        std::string error;
        ASSERT_TRUE(
            scenes.loadBuildFile(std::string(TETHER_SOURCE_DIR) + "/content/build.json", error))
            << error;
        ASSERT_TRUE(scenes.loadNow("MC_maps", error)) << error;
        stepSeconds(4);
    }
    GameObject& at(const std::string& path) {
        GameObject* o = engine.findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    float x(const std::string& path) { return at(path).transform().position().x; }
    float yaw(const std::string& path) { return at(path).transform().eulerAngles().y; }
    bool active(const std::string& path) { return at(path).activeInHierarchy(); }
};

const std::string kBasement = "/Chapters/Chapter2/";
const std::string kTop = "/Chapters/Chapter3/";

TEST_F(LowerAndUpperFloorsTest, BasementPartsStandAsTheFileHasThemAtItsOwnStart) {
    startAt(2);
    EXPECT_NEAR(x(kBasement + "Bridge"), -5, 1e-4f) << "parked beside the gap";
    EXPECT_NEAR(yaw(kBasement + "Gate1"), 0, 1e-3f);
    EXPECT_NEAR(yaw(kBasement + "Gate2"), 0, 1e-3f);
    EXPECT_FALSE(active(kBasement + "RideUp")) << "the car must not end the chapter on arrival";
    EXPECT_FALSE(active(kBasement + "Steam1"));
    EXPECT_TRUE(active(kBasement + "ElevatorArrived")) << "the ride down has arrived";
    for (const char* key : {"ch2_bridge", "ch2_gate", "ch2_stairs", "ch2_done"})
        EXPECT_EQ(PrefStore::getInt(key, -1), 0) << key;
}

TEST_F(LowerAndUpperFloorsTest, LaterChaptersFindBothFloorsAsThePlayerLeftThem) {
    struct Case {
        int chapter;
        bool topFloorDone; // chapter 3's markers replayed too
    };
    for (const Case c : {Case{3, false}, Case{4, true}, Case{6, true}}) {
        SCOPED_TRACE(c.chapter);
        startAt(c.chapter);
        EXPECT_NEAR(x(kBasement + "Bridge"), 0, 1e-3f);
        EXPECT_NEAR(yaw(kBasement + "Gate1"), 90, 0.01f);
        EXPECT_NEAR(yaw(kBasement + "Gate2"), 180, 0.01f);
        EXPECT_EQ(active(kTop + "Tiles"), !c.topFloorDone);
        // Each leaf stands 1.5 m above its doorway's floor while shut.
        for (const auto& [door, shut] :
             {std::pair{"HallDoor", 12.0f}, std::pair{"VaultDoor", 13.5f}}) {
            SCOPED_TRACE(door);
            EXPECT_EQ(active(kTop + door + "/KeyLeftHandle"), !c.topFloorDone);
            const float leaf = at(kTop + door + "/Leaf").transform().position().y;
            EXPECT_NEAR(leaf, c.topFloorDone ? 16.5f : shut, 1e-3f)
                << "rolled up into the roof, or shut";
        }
        for (const char* tile : {"Tiles/Tile1", "Tiles/Tile2", "Tiles/Tile3"})
            if (!c.topFloorDone) {
                auto* body = at(kTop + tile).getComponent<Rigidbody>();
                ASSERT_NE(body, nullptr);
                EXPECT_TRUE(body->isKinematic()) << tile << ": the boards hold until crossed";
            }
    }
}

} // namespace
} // namespace tether::testing
