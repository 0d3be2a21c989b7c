/*
 * Drives a chapter menu loaded from JSON fixture scenes and checks what its clicks leave in the
 * preference store, on the scene's objects and in the log. The fixture gives each test an empty
 * in-memory store. Stored progress has to be written before the scene's first frame, because the
 * menu sets its locks from it there. A click only starts a pulse on the item, so a test steps time
 * before it reads the selection. Objects are reached by path, which ties the tests to the names
 * used in the fixture scenes.
 */
#include "flow/chptSelector.h"

#include <stdexcept>

#include "flow/EventBtn.h"
#include "platform/gfx/Camera.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

const std::string kFixtures = std::string(TETHER_SOURCE_DIR) + "/content/scenarios/fixtures/";

class MenuTest : public testing::EngineFixture {
  protected:
    MenuTest() {
        // The store is reached through static calls and would outlast the test, so each test
        // installs its own and the destructor takes it away again.
        PrefStore::use(PrefStore::memory());
        scenes.setBuildList({{"MainScene", kFixtures + "menu/MainScene.json"},
                             {"MC_maps", kFixtures + "ads/MC_maps.json"}});
    }
    ~MenuTest() override { PrefStore::use(nullptr); }

    // A failed ASSERT here leaves only this function, not the calling test. The single frame lets
    // the menu set itself up, so locks are valid on return.
    void load() {
        std::string error;
        ASSERT_TRUE(scenes.loadNow("MainScene", error)) << error;
        stepFrames(1);
    }
    // Throwing turns a missing object into a test failure that names the path, where a null
    // pointer would be dereferenced. Paths must resolve for switched-off objects too, since
    // locked() and previews() read the flag of inactive ones.
    GameObject& at(const std::string& path) {
        GameObject* o = engine.findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool locked(int item) {
        return at("/Menu/Items/Item" + std::to_string(item) + "/lock").activeSelf();
    }
    void click(const std::string& path) { ASSERT_TRUE(at(path).getComponent<Button>()->press()); }
    std::vector<bool> previews() {
        std::vector<bool> on;
        for (int i = 0; i < 4; ++i)
            on.push_back(at("/Previews/Cam" + std::to_string(i)).activeSelf());
        return on;
    }
    chptSelector& menu() { return *at("/Menu").getComponent<chptSelector>(); }

    // Default member initialisers run before the constructor body, so the constructor can already
    // use this although it is declared last.
    SceneManager& scenes = engine.service<SceneManager>();
};

TEST_F(MenuTest, ItemsUnlockUpToTheHighestChapterReached) {
    struct Case {
        int pass; // -100: no stored value
        // One flag per item, in item order. Progress n unlocks items 0 to n: 2 leaves only item 3
        // locked, 7 unlocks all four, and -1 locks even the first. No stored value behaves like 0.
        std::vector<bool> locks;
    } cases[] = {
        {-100, {false, true, true, true}}, {0, {false, true, true, true}},
        {2, {false, false, false, true}},  {3, {false, false, false, false}},
        {7, {false, false, false, false}}, {-1, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass);
        // A new store for each case keeps the progress of the case before from carrying over.
        PrefStore::use(PrefStore::memory());
        if (c.pass != -100) PrefStore::setInt("TotalPassChapter", c.pass);
        load();
        EXPECT_EQ((std::vector<bool>{locked(0), locked(1), locked(2), locked(3)}), c.locks);
        EXPECT_FALSE(PrefStore::hasKey("chapter")); // nothing is selected by code
    }
}

TEST_F(MenuTest, ClickingAnUnlockedItemSelectsItsChapterAfterThePulse) {
    PrefStore::setInt("TotalPassChapter", 2);
    load();
    // The label counts from one and the stored chapter from zero, so "Level 3 night" must be
    // stored as 2.
    GameObject& item = at("/Menu/Items/Item2"); // "Level 3 night"
    click("/Menu/Items/Item2");
    // The pulse peaks at 1.2 after 0.1 s and is back at 1.0 after 0.2 s. Nothing is stored at the
    // peak, which shows that the selection waits for the end.
    stepSeconds(0.1);
    EXPECT_NEAR(item.transform().localScale().x, 1.2f, 1e-4);
    EXPECT_FALSE(PrefStore::hasKey("chapter"));
    stepSeconds(0.1);
    EXPECT_NEAR(item.transform().localScale().x, 1.0f, 1e-4);
    EXPECT_EQ(PrefStore::getInt("chapter", -1), 2);
    EXPECT_EQ(menu().selectedChpt, 2);
    EXPECT_EQ(menu().chpterNumber, "Level 3 night");
    EXPECT_FALSE(menu().isLocked);
    EXPECT_EQ(previews(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(at("/Menu/ChapterName").getComponent<Text>()->text, "Market Adventure");
    EXPECT_FALSE(at("/Menu/Preview/Locked").activeSelf());
    // The preview must show the very texture that the switched-on camera renders into.
    EXPECT_EQ(at("/Menu/Preview").getComponent<RawImage>()->texture,
              at("/Previews/Cam2").getComponent<Camera>()->targetTexture);

    Image& selection = *at("/Menu/Items/Item2/SelectImage").getComponent<Image>();
    EXPECT_TRUE(selection.gameObject().activeSelf());
    EXPECT_LT(selection.fillAmount, 0.1f);
    // The fill starts near 0 once the pulse is over and reaches about half after 0.4 s, so it
    // takes about 0.8 s. The next step ends at 0.82 s, just past that, where the amount must be
    // exactly 1 and not overshoot.
    stepSeconds(0.4);
    EXPECT_NEAR(selection.fillAmount, 0.5f, 0.05f);
    stepSeconds(0.42);
    EXPECT_FLOAT_EQ(selection.fillAmount, 1);
}

TEST_F(MenuTest, ClickingALockedItemPreviewsItButStoresChapterZero) {
    PrefStore::setInt("TotalPassChapter", 2);
    load();
    // Selecting an unlocked item first gives the locked click an earlier selection image to put
    // away and a stored 1 to replace.
    click("/Menu/Items/Item1");
    stepSeconds(0.3);
    click("/Menu/Items/Item3"); // "Ch-04": chapter 3, locked
    stepSeconds(0.2);
    EXPECT_TRUE(menu().isLocked);
    // The preview and title follow the clicked item, 3, while the stored chapter falls to 0
    // instead of staying at 1.
    EXPECT_EQ(menu().selectedChpt, 0);
    EXPECT_EQ(PrefStore::getInt("chapter", -1), 0);
    EXPECT_EQ(previews(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(at("/Menu/ChapterName").getComponent<Text>()->text, "Midnight Thriller");
    EXPECT_TRUE(at("/Menu/Preview/Locked").activeSelf());
    // The earlier selection image is put away.
    EXPECT_FALSE(at("/Menu/Items/Item1/SelectImage").activeSelf());
    EXPECT_TRUE(at("/Menu/Items/Item3/SelectImage").activeSelf());
}

TEST_F(MenuTest, ANumberOutsideTheFourChaptersTurnsEveryPreviewOff) {
    PrefStore::setInt("TotalPassChapter", 3);
    load();
    // The label is changed after set-up, so the click must read it afresh. "Part 9" gives 9 - 1 =
    // 8, which has no preview but is still stored, although progress is only 3.
    at("/Menu/Items/Item0/txtChapterNo").getComponent<Text>()->text = "Part 9";
    click("/Menu/Items/Item0");
    stepSeconds(0.2);
    EXPECT_EQ(previews(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(at("/Menu/ChapterName").getComponent<Text>()->text, "-");
    EXPECT_EQ(PrefStore::getInt("chapter", -1), 8);

    at("/Menu/Items/Item1/txtChapterNo").getComponent<Text>()->text = "no number";
    click("/Menu/Items/Item1");
    stepSeconds(0.2);
    // A label without a number is logged and leaves the 8 from the click before in the store.
    EXPECT_TRUE(log.contains(
        "chptSelector: \"txtChapterNo\" of /Menu/Items/Item1 holds no chapter number"));
    EXPECT_EQ(PrefStore::getInt("chapter", -1), 8);
}

TEST_F(MenuTest, AnItemWithoutItsSelectionImageIsReportedAndStillSelects) {
    PrefStore::setInt("TotalPassChapter", 3);
    std::string error;
    // The scene is loaded without load(), whose frame would run the menu's set-up before the
    // images are gone.
    ASSERT_TRUE(scenes.loadNow("MainScene", error)) << error;
    // Missing on the first item too, before the menu sets itself up.
    engine.destroyImmediate(at("/Menu/Items/Item0/SelectImage"));
    engine.destroyImmediate(at("/Menu/Items/Item2/SelectImage"));
    stepFrames(1);
    EXPECT_FALSE(locked(3)); // the set-up went on
    EXPECT_EQ(menu().SelectedImage.get(), nullptr);

    click("/Menu/Items/Item2");
    stepSeconds(0.3);
    bool reported = false;
    // The log is searched for item 2 by path, as item 0 lacks its image too. Only the start of the
    // message has to match.
    for (auto& l : log.lines)
        reported |= l.level == LogLevel::Error &&
                    l.text.find("menu item /Menu/Items/Item2 has no child \"SelectImage\"") == 0;
    EXPECT_TRUE(reported);
    EXPECT_EQ(PrefStore::getInt("chapter", -1), 2); // selected without a highlight
    EXPECT_EQ(previews(), (std::vector<bool>{false, false, true, false}));
    click("/Menu/Items/Item1");
    stepSeconds(0.3);
    EXPECT_EQ(PrefStore::getInt("chapter", -1), 1); // the other items still work
    EXPECT_TRUE(at("/Menu/Items/Item1/SelectImage").activeSelf());
}

TEST_F(MenuTest, TheDebugFlagStoresTheHighestChapterAndRefreshesTheLocks) {
    load();
    ASSERT_TRUE(locked(3));
    menu().degubcurrent_chpter = 3;
    menu().debugchpter = true;
    // One frame is enough for the menu to take the flag, clear it, store the number and unlock the
    // items without a reload.
    stepFrames(1);
    EXPECT_FALSE(menu().debugchpter);
    EXPECT_EQ(PrefStore::getInt("TotalPassChapter", 0), 3);
    EXPECT_FALSE(locked(3));
}

TEST_F(MenuTest, EventEntriesStoreTheirChapterCappedAndSwitchPreviews) {
    struct Case {
        int pass;
        // The event carries chapter 5 and the smaller of that and the progress is stored: 3 gives
        // 3, 6 gives 5 and 0 gives 0.
        int stored;
    } cases[] = {{3, 3}, {6, 5}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass);
        PrefStore::use(PrefStore::memory());
        PrefStore::setInt("TotalPassChapter", c.pass);
        load();
        // Each event's preview is tied to its own camera before anything is clicked.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(at("/Events/Event" + std::to_string(i) + "/Preview")
                          .getComponent<RawImage>()
                          ->texture,
                      at("/EventCams/EventCam" + std::to_string(i))
                          .getComponent<Camera>()
                          ->targetTexture);
        click("/Events/Event1"); // SaveEventLID(5)
        stepSeconds(0.2);
        EXPECT_EQ(PrefStore::getInt("chapter", -1), c.stored);
        EXPECT_FALSE(at("/EventCams/EventCam0").activeSelf());
        EXPECT_TRUE(at("/EventCams/EventCam1").activeSelf());
        EXPECT_FALSE(at("/EventCams/EventCam2").activeSelf());
        EXPECT_EQ(at("/Events/EventTitle").getComponent<Text>()->text, "Lost Doll");
    }
}

} // namespace
} // namespace tether
