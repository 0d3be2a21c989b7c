/*
 * Drives the chapter manager and its save markers inside a live engine and reads the results from
 * the preference store, the scene objects and the log. The usual path is to store a chapter, load
 * the fixture scene, step frames and compare, so the store must be filled before the load and
 * one-frame requests read before the next step. The store is static state shared by all tests,
 * which is why both fixtures reset it before and after. Some tests build their objects by hand
 * instead, to leave out a part the manager expects.
 */
#include "flow/GameManager.h"

#include <gtest/gtest.h>

#include "flow/ElvatorSave.h"
#include "flow/EventObjectDisabler.h"
#include "flow/SaveChapter.h"
#include "flow/SaveOnComplete.h"
#include "platform/audio/AudioSource.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "player/FirstPersonController.h"
#include "support/EngineFixture.h"
#include "ui/GuidanceManager.h"
#include "world/Elvator.h"

namespace tether::testing {
namespace {

/// Notes whether the player's controller is on in each frame phase it visits.
class ControllerProbe : public Component {
  public:
    // One entry per visited phase, in call order, such as "update off" or "late on".
    std::vector<std::string> seen;
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }

  private:
    void note(const char* phase) {
        // Neither lookup is checked, so the probe can only run in a scene that holds
        // /PlayerRig/Player with its controller.
        auto* fpc = engine().findPath("/PlayerRig/Player")->getComponent<FirstPersonController>();
        seen.push_back(std::string(phase) + (fpc->enabled() ? " on" : " off"));
    }
    static Engine& engine() { return Engine::current(); }
};

// The scene file served under the name MC_maps; the paths that the helpers below look up are
// objects of it.
const std::string kFixture =
    std::string(TETHER_SOURCE_DIR) + "/content/scenarios/fixtures/chapters_game.json";

class GameManagerTest : public EngineFixture {
  protected:
    // The tests rely on use(nullptr) leaving no keys behind. Without it a chapter or marker stored
    // by one test would change what the next one loads.
    GameManagerTest() {
        PrefStore::use(nullptr);
        // MC_maps is bound to the fixture file, so a manager that asks for its usual scene name
        // gets the test objects. MainScene is bound to the content file.
        manager.setBuildList(
            {{"MainScene", std::string(TETHER_SOURCE_DIR) + "/content/scenes/MainScene.json"},
             {"MC_maps", kFixture}});
    }
    ~GameManagerTest() override { PrefStore::use(nullptr); }
    // Members are initialised before the constructor body, so the body above can already use this
    // although it is declared further down.
    SceneManager& manager = engine.service<SceneManager>();

    // The key has to be written first: index already holds the chapter when the load returns,
    // before a frame has run.
    void startAt(int chapter) {
        PrefStore::setInt("chapter", chapter);
        loadGame();
    }
    // ASSERT_TRUE needs a void function and leaves only this helper. After a failed load the test
    // is marked as failed, but the caller carries on.
    void loadGame() {
        std::string error;
        ASSERT_TRUE(manager.loadNow("MC_maps", error)) << error;
    }
    // Throws instead of returning null, so that a wrong path ends the test with its name in the
    // message. Switched-off objects must be found too, since tests read activeSelf() on them.
    GameObject& at(const char* path) {
        GameObject* o = engine.findPath(path);
        if (!o) throw std::runtime_error(std::string("no object ") + path);
        return *o;
    }
    // Looked up anew on each call, because a load can replace the scene's objects. Don't keep the
    // reference across loadGame() or a step that changes the scene.
    GameManager& gm() { return *at("/GameManager").getComponent<GameManager>(); }
    bool controllerOn() {
        return at("/PlayerRig/Player").getComponent<FirstPersonController>()->enabled();
    }
    Elvator& elevator() { return *at("/Elevator").getComponent<Elvator>(); }
    /// "1" / "0" for a stored key, "-" for one never written.
    std::string key(const std::string& k) {
        return PrefStore::hasKey(k) ? std::to_string(PrefStore::getInt(k)) : "-";
    }
    // Marker a, marker b and the marker under an inactive object, in that order. A replayed group
    // reads "11-" and a reset one "00-"; the last stays "-" because it is never written.
    std::string markers(int chapter) {
        const std::string c = "ch" + std::to_string(chapter);
        return key(c + "_a") + key(c + "_b") + key(c + "_off");
    }
    // Lists the numbers of the chapter objects that are on, so "01235" means 0 to 3 and 5. The
    // loop expects Chapter0 to Chapter6 to exist, as at() throws otherwise.
    std::string activeChapters() {
        std::string s;
        for (int i = 0; i < 7; ++i)
            if (at(("/Chapters/Chapter" + std::to_string(i)).c_str()).activeSelf())
                s += std::to_string(i);
        return s;
    }
    // Covers the four panels Tips0 to Tips3; an empty string means that none is open.
    std::string openTips() {
        std::string s;
        for (int i = 0; i < 4; ++i)
            if (at(("/Canvas/Tips" + std::to_string(i)).c_str()).activeSelf())
                s += std::to_string(i);
        return s;
    }
};

// The chapter preparation: which groups replay or reset their markers, which
// chapter object comes on, which tips panel shows, where the player stands.
TEST_F(GameManagerTest, EachChapterIsPreparedAsTheTableSays) {
    struct Case {
        int stored;
        int index;
        const char* markers0to3; // per group: marker a, marker b, inactive marker
        const char* chapters;
        const char* tips;
    };
    // Groups below the index are replayed and the others up to 3 are reset: index 2 gives
    // "11-|11-|00-|00-". Chapter objects 0 to 3 are on in all rows, and a later chapter adds only
    // its own, so index 5 gives "01235". Tips panels exist for 0 to 3 only.
    const Case cases[] = {
        {0, 0, "00-|00-|00-|00-", "0123", "0"},
        {1, 1, "11-|00-|00-|00-", "0123", "1"},
        {2, 2, "11-|11-|00-|00-", "0123", "2"},
        {3, 3, "11-|11-|11-|00-", "0123", "3"},
        {4, 4, "11-|11-|11-|11-", "01234", ""},
        {5, 5, "11-|11-|11-|11-", "01235", ""},
        {6, 6, "11-|11-|11-|11-", "01236", ""},
        // Beyond the lists: the nearest chapter the scene has.
        {7, 6, "11-|11-|11-|11-", "01236", ""},
        {1000, 6, "11-|11-|11-|11-", "01236", ""},
        {-5, 0, "00-|00-|00-|00-", "0123", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored chapter " + std::to_string(c.stored));
        // Without a fresh store, markers written by the preceding row would pass for results of
        // this one.
        PrefStore::use(nullptr);
        startAt(c.stored);
        // Read before a frame has run: the load alone must set index and instance and turn the
        // controller off.
        EXPECT_EQ(gm().index, c.index);
        EXPECT_EQ(GameManager::instance.get(), &gm());
        EXPECT_FALSE(controllerOn()) << "off from creation until placed";
        stepFrames(1);
        // Chosen by the resulting index, not by the stored value: stored 1000 is compared with
        // Spawn6.
        const Transform& spawn =
            at(("/Spawns/Spawn" + std::to_string(c.index)).c_str()).transform();
        // It is the rig that is placed, not the player object under it. Position and heading are
        // compared, the latter as yaw alone.
        EXPECT_NEAR(glm::distance(at("/PlayerRig").transform().position(), spawn.position()), 0,
                    1e-4);
        EXPECT_NEAR(at("/PlayerRig").transform().eulerAngles().y, spawn.eulerAngles().y, 1e-3);
        EXPECT_EQ(markers(0) + "|" + markers(1) + "|" + markers(2) + "|" + markers(3),
                  c.markers0to3);
        EXPECT_EQ(activeChapters(), c.chapters);
        EXPECT_EQ(openTips(), c.tips);
        // Chapter 5's object carries a group as well: chapter 0 resets it (pending
        // while the object is off); from chapter 1 on entries past 3 get no request.
        const auto& group5 = *at("/Chapters/Chapter5").getComponent<SaveChapter>();
        EXPECT_EQ(group5.AutoDeleteComplete, c.index == 0);
        EXPECT_FALSE(group5.AutoComplete);
        // Unwritten in all rows, for two reasons: at index 0 the reset waits on a switched-off
        // object, and at index 5 the object is on but its group was asked for nothing.
        EXPECT_EQ(key("ch5_a"), "-");
        // Replayed groups fire their markers' events (door a of each opens).
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(at(("/Doors/Door" + std::to_string(i)).c_str()).activeSelf(), i >= c.index);
    }
}

TEST_F(GameManagerTest, ControllerComesOnAtTheEndOfTheFirstFrameAndTheElevatorRides) {
    struct Case {
        int chapter;
        bool neg1, pos2;
        const char* elevatorMarkers;
    };
    // Chapter 2 asks for floor Neg1 and replays one elevator marker, chapter 3 asks for Pos2 and
    // replays all three. Chapter 6 is left to its own test because its request comes after a wait.
    const Case cases[] = {{0, false, false, "---"}, {1, false, false, "---"},
                          {2, true, false, "1--"},  {3, false, true, "111"},
                          {4, false, false, "---"}, {5, false, false, "---"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter));
        PrefStore::use(nullptr);
        startAt(c.chapter);
        // Added before the first step, so that frame 1 is recorded as well.
        auto& probe = at("/GameManager").addComponent<ControllerProbe>();
        stepFrames(1);
        // Requested at the end of frame 1; the elevator takes it in frame 2.
        EXPECT_EQ(elevator().gotofloorNeg1, c.neg1);
        EXPECT_EQ(elevator().gotofloorPos2, c.pos2);
        EXPECT_FALSE(elevator().gotofloorNeg2);
        stepFrames(1);
        // Two phases in each of two frames. The controller is still off in the late update of
        // frame 1 and already on in the update of frame 2, so the switch must fall between them.
        EXPECT_EQ(probe.seen,
                  (std::vector<std::string>{"update off", "late off", "update on", "late on"}));
        EXPECT_EQ(key("elevator_1") + key("elevator_2") + key("elevator_3"), c.elevatorMarkers);
    }
}

// The elevator's markers come from the list the scene set, in its order; a
// marker under the group but not on the list is not replayed.
TEST_F(GameManagerTest, ElevatorMarkersReplayFromTheScenesListAtStart) {
    // Chapter 2 replays the first list entry and chapter 3 the first three. With the list c, a, b
    // that gives "c" and "c a b"; creation order would give "a" and "a b c".
    const std::pair<int, const char*> cases[] = {{0, ""}, {1, ""}, {2, "c"}, {3, "c a b"},
                                                 {4, ""}, {5, ""}, {6, ""}};
    for (const auto& [chapter, expected] : cases) {
        SCOPED_TRACE("chapter " + std::to_string(chapter));
        PrefStore::use(nullptr);
        startAt(chapter);
        // Built after the load but before the first step, so that the saver finds its group and
        // the complete list when it starts.
        GameObject& lift = object("Lift");
        auto& group = lift.addComponent<SaveChapter>();
        std::string replayed;
        auto marker = [&](const char* name) -> SaveOnComplete& {
            auto& m = object(name, &lift).addComponent<SaveOnComplete>();
            m.Identifier = std::string("lift_") + name;
            // replayed is captured by reference and outlives the step. name is copied, because the
            // parameter is gone by the time the event fires.
            m.onAlreadComplete.addListener([&replayed, name] {
                replayed += (replayed.empty() ? "" : " ") + std::string(name);
            });
            return m;
        };
        SaveOnComplete& a = marker("a");
        SaveOnComplete& b = marker("b");
        SaveOnComplete& c = marker("c");
        marker("unlisted");
        group.SOCs = {&c, &a, &b};
        object("Saver").addComponent<ElvatorSave>().SaveEvlator = &group;
        stepFrames(1);
        EXPECT_EQ(replayed, expected);
        EXPECT_EQ(group.SOCs.size(), 3u) << "the scene's list is left as it was";
    }
}

// A list too short for chapter 3 is a scene error: the markers it has replay
// and the log says what is missing.
TEST_F(GameManagerTest, AShortElevatorListIsLogged) {
    startAt(3);
    GameObject& lift = object("Lift");
    auto& group = lift.addComponent<SaveChapter>();
    for (const char* id : {"lift_a", "lift_b"}) {
        auto& m = object(id, &lift).addComponent<SaveOnComplete>();
        m.Identifier = id;
        group.SOCs.emplace_back(&m);
    }
    object("Saver").addComponent<ElvatorSave>().SaveEvlator = &group;
    stepFrames(1);
    EXPECT_EQ(key("lift_a") + key("lift_b"), "11");
    EXPECT_TRUE(log.contains(
        "/Lift lists 2 elevator markers; chapter 3 replays 3 in ElvatorSave.start on /Saver"));
}

TEST_F(GameManagerTest, ChapterSixWaitsTwoSecondsAndSwitchesItsObjectsOff) {
    startAt(6);
    EXPECT_FALSE(at("/World/Ch6Blocker").activeSelf()) << "off as soon as chapter 6's object is on";
    EXPECT_FALSE(at("/World/Ch6Lamp").activeSelf());
    EXPECT_TRUE(at("/World/Ch6Signal").activeSelf());
    // Both objects are put into the opposite state, so that the checks after the wait prove a
    // second switch and not what the load left behind.
    at("/World/Ch6Blocker").setActive(true);
    at("/World/Ch6Signal").setActive(false);
    // The routine starts in frame 1 (t = 0.02 s) and waits 2 s of game time.
    stepFrames(100);
    // At 0.02 s a frame, frame 100 is at t = 2.00 s, only 1.98 s after the routine began. Frame
    // 101, at 2.02 s, is the first that completes the wait.
    EXPECT_FALSE(controllerOn());
    EXPECT_TRUE(at("/World/Ch6Blocker").activeSelf());
    EXPECT_FALSE(elevator().gotofloorNeg2);
    stepFrames(1);
    EXPECT_TRUE(controllerOn());
    EXPECT_FALSE(at("/World/Ch6Blocker").activeSelf()) << "switched off again after the wait";
    EXPECT_TRUE(at("/World/Ch6Signal").activeSelf());
    // Has to be read before another step, since the elevator takes a request in its next update.
    EXPECT_TRUE(elevator().gotofloorNeg2);
    EXPECT_FALSE(elevator().gotofloorNeg1);
    EXPECT_EQ(key("elevator_1"), "-");
}

TEST_F(GameManagerTest, AdvancingTheStoredChapter) {
    struct Case {
        int index; // chapter the scene was loaded with
        int chapter, total;
        bool mainMenu; // MainMenuWithChapterAddtion instead of ContinueLevel
        int expectChapter, expectTotal;
        const char* loads; // the scene requested, "" for none
    };
    // ContinueLevel adds 1; in the rows for chapters 0 to 2 it loads nothing, while 4 and 6 reload
    // the game and 6 stays 6. MainMenuWithChapterAddtion may go from 6 to 7, but a stored 7 or 9
    // falls back to 6. The total is only ever raised: chapter 1 with total 5 ends as 2 and 5,
    // chapter 9 with total 2 as 6 and 6.
    const Case cases[] = {
        {2, 2, 1, false, 3, 3, ""},         {0, 0, 0, false, 1, 1, ""},
        {1, 1, 5, false, 2, 5, ""},         {4, 4, 4, false, 5, 5, "MC_maps"},
        {6, 6, 6, false, 6, 6, "MC_maps"},  {6, 6, 3, false, 6, 6, "MC_maps"},
        {5, 5, 5, true, 6, 6, "MainScene"}, {6, 6, 6, true, 7, 7, "MainScene"},
        {6, 7, 7, true, 6, 7, "MainScene"}, {6, 9, 2, true, 6, 6, "MainScene"},
        {0, 0, 6, true, 1, 6, "MainScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.chapter) + " " +
                     std::to_string(c.total) + (c.mainMenu ? " menu" : " continue"));
        PrefStore::use(nullptr);
        startAt(c.index);
        stepFrames(1);
        // Overwritten once the scene is up, so that the stored chapter can differ from index, as
        // in the row with index 6 and chapter 9.
        PrefStore::setInt("chapter", c.chapter);
        PrefStore::setInt("TotalPassChapter", c.total);
        std::vector<std::string> loads;
        // Registered after startAt(), so that the load which set up this row is not counted.
        manager.onLoaded([&](const std::string& n) { loads.push_back(n); });
        if (c.mainMenu)
            gm().MainMenuWithChapterAddtion();
        else
            gm().ContinueLevel();
        // Checked before the step: the store must be up to date when the call returns, while the
        // scene change is given a frame to happen.
        EXPECT_EQ(PrefStore::getInt("chapter"), c.expectChapter);
        EXPECT_EQ(PrefStore::getInt("TotalPassChapter"), c.expectTotal);
        stepFrames(1);
        // The conditional yields a std::string, so this compares text and not pointers.
        EXPECT_EQ(loads.empty() ? "" : loads.front(), c.loads);
        // The callback refers to this row's loads vector. It must go before the vector does, as
        // the next row loads a scene again.
        manager.onLoaded({});
    }
}

TEST_F(GameManagerTest, ContinueInTheFirstChaptersKeepsAddingWhileIndexStays) {
    startAt(1);
    stepFrames(1);
    // The stored chapter goes from 1 to 2, 3 and 4, and the total, which has no key at first, ends
    // at 4 too. index keeps the chapter the scene was loaded with, as no frame runs in between.
    gm().ContinueLevel();
    gm().ContinueLevel();
    gm().ContinueLevel();
    EXPECT_EQ(PrefStore::getInt("chapter"), 4);
    EXPECT_EQ(PrefStore::getInt("TotalPassChapter"), 4);
    EXPECT_EQ(gm().index, 1);
}

TEST_F(GameManagerTest, RestartAndMainMenuLoadWithoutTouchingTheStore) {
    startAt(2);
    stepFrames(1);
    gm().MainMenu();
    stepFrames(1);
    EXPECT_EQ(manager.activeSceneName(), "MainScene");
    EXPECT_EQ(PrefStore::getInt("chapter"), 2);
    EXPECT_FALSE(PrefStore::hasKey("TotalPassChapter"));
    // MainMenu() has left the game scene, so it must be loaded again before there is a manager to
    // restart from. The new value 3 tells this load apart from the first one with 2.
    PrefStore::setInt("chapter", 3);
    loadGame();
    gm().RestartLevel();
    stepFrames(1);
    EXPECT_EQ(manager.activeSceneName(), "MC_maps");
    EXPECT_EQ(gm().index, 3);
}

TEST_F(GameManagerTest, FreshStartReadsChapterZero) {
    loadGame();
    // A missing key reads as 0, and reading it must not create it.
    EXPECT_EQ(gm().index, 0);
    EXPECT_FALSE(PrefStore::hasKey("chapter"));
}

TEST_F(GameManagerTest, PanelsAreUsableAtOnceAndFadeInOverHalfASecond) {
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "failed");
        // A new scene for the second pass; otherwise the panel shown in the first would still be
        // visible when it is checked as the other one.
        loadGame();
        stepFrames(1);
        auto& shown = *at(complete ? "/Canvas/GameComplete" : "/Canvas/GameFailed")
                           .getComponent<CanvasGroup>();
        auto& other = *at(complete ? "/Canvas/GameFailed" : "/Canvas/GameComplete")
                           .getComponent<CanvasGroup>();
        if (complete)
            gm().ShowLevelComplete();
        else
            gm().ShowLevelFailed();
        // No time has passed yet: the panel must take input while its alpha still has to rise.
        EXPECT_TRUE(shown.interactable);
        EXPECT_TRUE(shown.blocksRaycasts);
        // 0.26 s is about half of the 0.5 s fade, and the band from 0.3 to 0.7 leaves room for the
        // frame steps. The second 0.26 s makes 0.52 s, past the end, so alpha must then be full.
        stepSeconds(0.26);
        EXPECT_GT(shown.alpha, 0.3f);
        EXPECT_LT(shown.alpha, 0.7f);
        stepSeconds(0.26);
        EXPECT_FLOAT_EQ(shown.alpha, 1.0f);
        EXPECT_FLOAT_EQ(other.alpha, 0.0f);
        EXPECT_FALSE(other.interactable || other.blocksRaycasts);
    }
}

TEST_F(GameManagerTest, BreakingGlassTurnsThePlayerOnlyOncePerStore) {
    loadGame();
    stepFrames(1);
    gm().BreakGlass();
    for (const char* path : {"/Glass/Shard1", "/Glass/Shard2"}) {
        SCOPED_TRACE(path);
        GameObject& shard = at(path);
        // Checked without a step in between: the shards become movable and visible within the
        // call, and the single mesh goes off with it.
        EXPECT_FALSE(shard.getComponent<Rigidbody>()->isKinematic());
        EXPECT_TRUE(shard.getComponent<MeshRenderer>()->enabled());
    }
    EXPECT_FALSE(at("/Glass/@Glass (single mesh)").activeSelf());
    EXPECT_NEAR(at("/PlayerRig/Player").transform().eulerAngles().y, 90, 1e-3)
        << "faces LookAt at +x";
    EXPECT_EQ(PrefStore::getInt("breakGlass"), 1);
    // The pushes are read as velocities, so one step is run for them to take effect.
    stepFrames(1);
    // Each shard is pushed along its own right axis: Shard1 is turned 90 degrees.
    const Vec3 v1 = at("/Glass/Shard1").getComponent<Rigidbody>()->velocity();
    const Vec3 v2 = at("/Glass/Shard2").getComponent<Rigidbody>()->velocity();
    // A turn of 90 degrees about y takes the right axis from +x to -z, hence the minus sign for
    // Shard1. Shard2 has to move towards +x.
    EXPECT_GT(-v1.z, 0.5f);
    EXPECT_NEAR(v1.x, 0, 0.05f);
    EXPECT_GT(v2.x, 0.5f);
    // Unit mass, no gravity: the speed is the impulse, drawn from 3 to 7 for each shard.
    for (float speed : {glm::length(v1), glm::length(v2)}) {
        // The margin of 1e-3 at both ends is for rounding in the simulated speed.
        EXPECT_GE(speed, 3.0f - 1e-3f);
        EXPECT_LE(speed, 7.0f + 1e-3f);
    }
    EXPECT_NE(glm::length(v1), glm::length(v2)) << "a new draw per shard";
    EXPECT_TRUE(at("/Glass/Spare/Shard3").getComponent<Rigidbody>()->isKinematic())
        << "shards under inactive objects stay whole";

    // The store is deliberately not reset here: breakGlass is still 1 when the new scene comes up.
    // The glass must break again, but the yaw stays 0 instead of turning to 90.
    loadGame();
    stepFrames(1);
    gm().BreakGlass();
    EXPECT_FALSE(at("/Glass/@Glass (single mesh)").activeSelf());
    EXPECT_NEAR(at("/PlayerRig/Player").transform().eulerAngles().y, 0, 1e-3) << "not turned again";
}

TEST_F(GameManagerTest, WithoutGlassBreakingDoesNothing) {
    loadGame();
    stepFrames(1);
    // Only the manager's reference is emptied while the glass stays in the scene, so the checks
    // can show that neither the mesh nor the store was touched.
    gm().Glass.reset();
    gm().BreakGlass();
    EXPECT_TRUE(at("/Glass/@Glass (single mesh)").activeSelf());
    EXPECT_FALSE(PrefStore::hasKey("breakGlass"));
}

TEST_F(GameManagerTest, DroneSoundStartsAndStops) {
    loadGame();
    stepFrames(1);
    auto& drone = *at("/Drone").getComponent<AudioSource>();
    EXPECT_FALSE(drone.isPlaying());
    // isPlaying() is read directly after each call, so starting and stopping must not depend on a
    // later frame.
    gm().Play_Drone_Audio();
    EXPECT_TRUE(drone.isPlaying());
    gm().Stop_Drone_Audio();
    EXPECT_FALSE(drone.isPlaying());
}

// A chapter object without its marker group is a scene error: logged, no crash.
TEST_F(GameManagerTest, AMissingGroupIsLoggedNotACrash) {
    PrefStore::setInt("chapter", 2);
    GameObject& holder = object("Holder");
    // The holder is off while the manager is put together, so that its references and lists are
    // filled before it wakes at setActive(true).
    holder.setActive(false);
    GameObject& rig = object("Rig");
    GameObject& player = object("Player", &rig);
    auto& gmc = holder.addComponent<GameManager>();
    gmc.Player = &player;
    gmc.guideManager = &object("Guides").addComponent<GuidanceManager>();
    gmc.elvator = &object("Elevator").addComponent<Elvator>();
    // Three chapters and three spawn points make the stored 2 a valid index. None of the chapter
    // objects is given a SaveChapter, which is the error under test.
    for (int i = 0; i < 3; ++i) {
        gmc.chapters.emplace_back(&object(("C" + std::to_string(i)).c_str()));
        gmc.SpwanPoints.emplace_back(&object(("S" + std::to_string(i)).c_str()).transform());
    }
    holder.setActive(true);
    stepFrames(1); // the elevator consumes the request in its next update
    bool logged = false;
    for (auto& l : log.lines)
        logged |= l.text.find("/C0 has no SaveChapter") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_TRUE(gmc.elvator->gotofloorNeg1) << "the start routine still runs";
}

TEST_F(GameManagerTest, APlayerWithoutItsRigIsLoggedAndStillGetsControl) {
    GameObject& holder = object("Holder");
    holder.setActive(false);
    // Created at the top level, so it has no parent to serve as the rig. Nothing is stored, which
    // makes this chapter 0, and one chapter with one spawn point is enough.
    GameObject& player = object("Player");
    auto& fpc = player.addComponent<FirstPersonController>();
    auto& gmc = holder.addComponent<GameManager>();
    gmc.Player = &player;
    gmc.guideManager = &object("Guides").addComponent<GuidanceManager>();
    gmc.elvator = &object("Elevator").addComponent<Elvator>();
    gmc.chapters.emplace_back(&object("C0"));
    gmc.SpwanPoints.emplace_back(&object("S0").transform());
    holder.setActive(true);
    // Waking the manager turns the controller off; the end of frame 1 must turn it on again even
    // though the placement could not be done.
    EXPECT_FALSE(fpc.enabled());
    stepFrames(1);
    EXPECT_TRUE(log.contains("/Player has no parent rig to place at the spawn point"));
    EXPECT_TRUE(fpc.enabled());
}

// Builds its markers by hand and loads no scene, so the keys in the store come from the test's own
// markers.
class SaveMarkerTest : public EngineFixture {
  protected:
    SaveMarkerTest() { PrefStore::use(nullptr); }
    ~SaveMarkerTest() override { PrefStore::use(nullptr); }
    // The listener keeps the raw fired pointer, so the counter must outlive the marker's last
    // event. Several markers may share one counter, which then holds their sum.
    SaveOnComplete& marker(GameObject& o, const char* id, int* fired) {
        auto& m = o.addComponent<SaveOnComplete>();
        m.Identifier = id;
        m.onAlreadComplete.addListener([fired] { ++*fired; });
        return m;
    }
};

TEST_F(SaveMarkerTest, MarkerOperations) {
    int fired = 0;
    auto& m = marker(object("M"), "door_open", &fired);
    // Saving writes 1 and sets the flag but does not fire the event; that is left to
    // AutoComplete().
    m.SaveAction();
    EXPECT_EQ(PrefStore::getInt("door_open"), 1);
    EXPECT_TRUE(m.alreadyComplete);
    EXPECT_EQ(fired, 0);
    // Writes 0 instead of removing the key: with the key gone, the default 7 would come back. The
    // alreadyComplete flag is not cleared.
    m.DeleteComplete();
    EXPECT_EQ(PrefStore::getInt("door_open", 7), 0);
    EXPECT_TRUE(m.alreadyComplete);
    m.AutoComplete();
    EXPECT_EQ(PrefStore::getInt("door_open"), 1);
    EXPECT_EQ(fired, 1);
    SaveOnComplete& absent = object("Quiet").addComponent<SaveOnComplete>();
    absent.Identifier = "quiet";
    absent.AutoComplete(); // no event: nothing to fire, no crash
    EXPECT_EQ(PrefStore::getInt("quiet"), 1);
}

TEST_F(SaveMarkerTest, GroupWithBothFlagsReplaysThenResetsActiveMarkersOnly) {
    GameObject& group = object("Group");
    int fired = 0;
    marker(group, "self", &fired);
    GameObject& room = object("Room", &group);
    marker(room, "room", &fired);
    GameObject& off = object("Off", &group);
    off.setActive(false);
    marker(off, "off", &fired);
    auto& g = group.addComponent<SaveChapter>();
    // With both flags set, the replay must go first. Two events fire and the keys still end at 0;
    // the reverse order would leave them at 1.
    g.AutoComplete = true;
    g.AutoDeleteComplete = true;
    stepFrames(1);
    EXPECT_EQ(fired, 2);
    // The default 9 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PrefStore::getInt("self", 9), 0);
    EXPECT_EQ(PrefStore::getInt("room", 9), 0);
    EXPECT_FALSE(PrefStore::hasKey("off"));
    EXPECT_FALSE(g.AutoComplete || g.AutoDeleteComplete);
    // The test never fills this list, the group does: its own object's marker comes first, then
    // the one in Room, and the one under the inactive Off is left out.
    ASSERT_EQ(g.SOCs.size(), 2u);
    EXPECT_EQ(g.SOCs[0]->Identifier, "self");

    // An inactive group holds its request until it is switched on.
    group.setActive(false);
    g.AutoComplete = true;
    stepFrames(2);
    EXPECT_EQ(fired, 2);
    group.setActive(true);
    stepFrames(1);
    // The held request runs once: the same two markers replay and take the count from 2 to 4.
    EXPECT_EQ(fired, 4);
}

TEST_F(SaveMarkerTest, DisablerSwitchesItsListAndFiresAfterSwitchingOff) {
    GameObject& a = object("A");
    GameObject& b = object("B");
    GameObject& holder = object("Holder");
    holder.setActive(false);
    auto& d = holder.addComponent<EventObjectDisabler>();
    d.objs = {&a, &b};
    // One entry per event; false means that both objects were already off when it fired.
    std::vector<bool> seen;
    // Added before the holder is switched on, because enabling it already fires the event.
    d.OnDisables.addListener([&] { seen.push_back(a.activeSelf() || b.activeSelf()); });
    holder.setActive(true); // enabling switches them off
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    d.EnableObjects();
    EXPECT_TRUE(a.activeSelf() && b.activeSelf());
    // Still one entry: switching the objects back on fires nothing.
    EXPECT_EQ(seen.size(), 1u);
    holder.setActive(false); // nothing on disable
    EXPECT_TRUE(a.activeSelf());
    // A direct call works although the holder is off, and it adds the second event.
    d.DisableObjects();
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

} // namespace
} // namespace tether::testing
