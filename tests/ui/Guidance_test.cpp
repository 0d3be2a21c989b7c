/*
 * Tests three guidance pieces: a paged guide that opens from a locked state, a hint banner that
 * slides in and hides itself, and a manager that shows one panel per chapter and passes hints to
 * the banner. The paged tests press real buttons and compare the counter, text and picture. The
 * banner tests follow position and scale over stepped time, since the slide, the scheduled hide
 * and the hide tween overlap or follow one another. The manager test checks active flags and the
 * forwarded text.
 */
#include <memory>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "platform/gfx/RenderAssets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/AdTrace.h"
#include "support/EngineFixture.h"
#include "ui/Guidance.h"
#include "ui/GuidanceImplementer.h"
#include "ui/GuidanceManager.h"
#include "ui/InGameGuide.h"

namespace tether::testing {
namespace {

// The guide's fields are filled by withPages, which each test calls before stepping the first
// frame.
class GuidanceImplementerTest : public EngineFixture {
  protected:
    GameObject& root = object("Guide_0");
    GuidanceImplementer& guide = root.addComponent<GuidanceImplementer>();
    Text& details = object("Details", &root).addComponent<Text>();
    Image& picture = object("Picture", &root).addComponent<Image>();
    Text& counter = object("Counter", &root).addComponent<Text>();
    Button& ads = object("Ads", &root).addComponent<Button>();
    Button& noThanks = object("NoThanks", &root).addComponent<Button>();
    Button& next = object("Next", &root).addComponent<Button>();
    Button& previous = object("Previous", &root).addComponent<Button>();
    // The guide holds plain pointers to these pages and sprites. Owning them through unique_ptr
    // keeps their addresses fixed when the vectors grow.
    std::vector<std::unique_ptr<Guidance>> pages;
    std::vector<std::unique_ptr<Sprite>> sprites;

    void withPages(int n) {
        for (int i = 0; i < n; ++i) {
            auto& p = *pages.emplace_back(std::make_unique<Guidance>());
            auto& s = *sprites.emplace_back(std::make_unique<Sprite>());
            p.txtDetails = "page " + std::to_string(i);
            p.spriteDetails = &s;
            guide.guadicanes.push_back(&p);
        }
        guide.txtDetails = &details;
        guide.imgDetails = &picture;
        guide.txtCounter = &counter;
        guide.btnAds = &ads;
        guide.noThanks = &noThanks;
        guide.btnNext = &next;
        guide.btnPervious = &previous;
    }
    // Locked means details and counter hidden with both choice buttons showing. A false result
    // needs only one of the four to differ, so it does not prove that all have switched.
    bool locked() const {
        return !details.gameObject().activeSelf() && !counter.gameObject().activeSelf() &&
               ads.gameObject().activeSelf() && noThanks.gameObject().activeSelf();
    }
};

TEST_F(GuidanceImplementerTest, StartsLockedWithThePictureAreaShown) {
    withPages(3);
    stepFrames(1);
    EXPECT_TRUE(locked());
    EXPECT_TRUE(picture.gameObject().activeSelf());
}

TEST_F(GuidanceImplementerTest, PagingClampsAtBothEndsAndUnlocks) {
    withPages(3);
    stepFrames(1);
    previous.press();
    // The counter shows the index over the last index, not the page count: three pages read "0/2".
    // Pressing previous on page 0 moves nowhere but still unlocks.
    EXPECT_EQ(counter.text, "0/2");
    EXPECT_FALSE(locked());
    const char* expected[] = {"1/2", "2/2", "2/2"};
    for (const char* c : expected) {
        next.press();
        EXPECT_EQ(counter.text, c);
    }
    EXPECT_EQ(guide.idIndex, 2);
    EXPECT_EQ(details.text, "page 2");
    EXPECT_EQ(picture.sprite, sprites[2].get());
}

TEST_F(GuidanceImplementerTest, AdUnlockShowsPageZeroButKeepsIndexAndCounter) {
    withPages(3);
    guide.idIndex = 2;
    counter.text = "scene text";
    stepFrames(1);
    ads.press(); // no ad service here: the pages open all the same
    EXPECT_FALSE(locked());
    EXPECT_EQ(details.text, "page 0");
    EXPECT_EQ(picture.sprite, sprites[0].get());
    EXPECT_EQ(counter.text, "scene text");
    EXPECT_EQ(guide.idIndex, 2);
    // Paging goes on from the kept index, not from the page on view: 2 - 1 gives "1/2" although
    // page 0 is showing.
    guide.FunpreviousGuide();
    EXPECT_EQ(counter.text, "1/2");
}

TEST_F(GuidanceImplementerTest, AdUnlockAsksForTheRewardedAdWithoutWaitingForIt) {
    configureSdk(R"({"latency": 0})");
    object("Ads").addComponent<AdController>();
    withPages(2);
    stepFrames(3);
    AdTrace trace;
    ads.press();
    EXPECT_EQ(trace.count("\"sdk\":\"show\",\"format\":\"rewarded\""), 1);
    // No frame is stepped after the press, so the unlock happens within the press itself.
    EXPECT_FALSE(locked());
}

TEST_F(GuidanceImplementerTest, AnIndexSetOutsideThePagesPagesFromTheNearestPage) {
    withPages(3);
    stepFrames(1);
    struct Case {
        int sceneIndex;
        bool next;
        const char* counter;
    };
    // The step is taken first and the result is then clamped: 7 - 1 = 6 becomes 2, and -3 + 1 = -2
    // becomes 0. Clamping first would give "1/2" for previous from 7.
    for (Case c : {Case{7, true, "2/2"}, Case{7, false, "2/2"}, Case{-3, true, "0/2"},
                   Case{-3, false, "0/2"}}) {
        guide.idIndex = c.sceneIndex;
        c.next ? guide.FunnextGuide() : guide.FunpreviousGuide();
        EXPECT_EQ(counter.text, c.counter) << c.sceneIndex << (c.next ? " next" : " previous");
    }
}

TEST_F(GuidanceImplementerTest, OnePageReadsZeroOfZeroAndNoPagesDoNotCrash) {
    withPages(1);
    stepFrames(1);
    guide.FunnextGuide();
    EXPECT_EQ(counter.text, "0/0");
    guide.FunpreviousGuide();
    EXPECT_EQ(counter.text, "0/0");

    // With an empty list every way of turning or opening pages must leave the index and counter as
    // they were.
    guide.guadicanes.clear();
    counter.text = "";
    guide.FunnextGuide();
    guide.FunpreviousGuide();
    ads.press();
    EXPECT_EQ(guide.idIndex, 0);
    EXPECT_EQ(counter.text, "");
}

// The guide is not handed its parts; the test only builds this tree of named children under the
// banner. The two marks differ in height, so the panel's y tells which one placed it.
class InGameGuideTest : public EngineFixture {
  protected:
    GameObject& banner = object("InGameGuide");
    GameObject& panel = object("BGPanel", &banner);
    RectTransform& rect = panel.addComponent<RectTransform>();
    Text& text = object("TextDetails", &panel).addComponent<Text>();
    GameObject& hideMark = object("hidePanel", &banner);
    GameObject& startMark = object("startPanel", &banner);
    InGameGuide& guide = banner.addComponent<InGameGuide>();
    InGameGuideTest() {
        hideMark.transform().setLocalPosition(Vec3(-600, 300, 0));
        startMark.transform().setLocalPosition(Vec3(-600, 120, 0));
        panel.transform().setLocalScale(Vec3(0));
        // The marks and the zero scale are set before the guide's first frame.
        stepFrames(1);
    }
};

TEST_F(InGameGuideTest, HintSlidesInAndHidesAfterDisableTime) {
    guide.SetText("Find the key");
    EXPECT_EQ(text.text, "Tips: Find the key");
    EXPECT_EQ(rect.anchoredPosition, Vec3(-600, 120, 0));
    stepSeconds(0.26);
    // The slide is linear from -600 to 0 over 0.5 s, so at 0.26 s x is -600 + 312 = -288. The
    // scale has already reached 1 by then.
    EXPECT_NEAR(rect.anchoredPosition.x, -600 + 1200 * 0.26f, 1e-2);
    EXPECT_EQ(panel.transform().localScale(), Vec3(1));
    stepSeconds(0.24);
    EXPECT_EQ(rect.anchoredPosition, Vec3(0, 120, 0));
    stepSeconds(1.5); // the hide starts 2 s after the show
    EXPECT_EQ(rect.anchoredPosition, Vec3(0, 120, 0));
    stepSeconds(0.26);
    // About halfway through the 0.5 s hide, at 2.26 s in all, the scale is close to one half.
    EXPECT_NEAR(panel.transform().localScale().x, 0.5f, 0.03f);
    stepSeconds(0.24);
    EXPECT_EQ(rect.anchoredPosition, Vec3(-600, 300, 0));
    EXPECT_EQ(panel.transform().localScale(), Vec3(0));
}

// Hints at 0 s and 1.5 s schedule hides at 2 s and 3.5 s. A new hint does not cancel the earlier
// hide, so the second hint is cut short.
TEST_F(InGameGuideTest, TwoHintsEachScheduleTheirOwnHide) {
    guide.SetText("first");
    stepSeconds(1.5);
    guide.SetText("second");
    EXPECT_EQ(text.text, "Tips: second");
    EXPECT_EQ(rect.anchoredPosition, Vec3(-600, 120, 0)); // the slide-in restarts
    stepSeconds(0.52);
    // 2 s after the first hint its hide runs, only 0.5 s after the second.
    EXPECT_LT(panel.transform().localScale().x, 1);
    EXPECT_TRUE(guide.isInvoking("DisableInGameGuide"));
    // This reaches 3.52 s, just past the second hide.
    stepSeconds(1.5);
    EXPECT_FALSE(guide.isInvoking("DisableInGameGuide")); // the second ran at 3.5 s
}

TEST_F(InGameGuideTest, UiMarksArePlacedByTheirAnchoredPosition) {
    // Local positions are zeroed so that the expected coordinates can only come from the anchored
    // ones. The marks change after the guide's first frame, so their places must be read when a
    // hint is shown, not once at start.
    for (auto [mark, at] :
         {std::pair{&hideMark, Vec3(500, -300, 0)}, {&startMark, Vec3(900, -200, 0)}}) {
        mark->transform().setLocalPosition(Vec3(0));
        mark->addComponent<RectTransform>().anchoredPosition = at;
    }
    guide.SetText("Mind the gap");
    EXPECT_EQ(rect.anchoredPosition, Vec3(900, -200, 0));
    stepSeconds(0.5);
    // Only x slides to 0; y stays at the start mark's height.
    EXPECT_EQ(rect.anchoredPosition, Vec3(0, -200, 0));
    stepSeconds(2);
    EXPECT_EQ(rect.anchoredPosition, Vec3(500, -300, 0));
}

TEST_F(InGameGuideTest, NoHidesShowsTheTextAsItIsAndStays) {
    // NoHides drops the "Tips: " prefix and schedules no hide.
    guide.NoHides = true;
    guide.SetText("Stay");
    EXPECT_EQ(text.text, "Stay");
    stepSeconds(5);
    EXPECT_EQ(panel.transform().localScale(), Vec3(1));
    EXPECT_FALSE(guide.isInvoking());
    // Setting the flag is enough to hide the panel, with no method call; 0.6 s leaves room for the
    // 0.5 s tween.
    guide.HidelPanel = true;
    stepSeconds(0.6);
    EXPECT_EQ(panel.transform().localScale(), Vec3(0));
}

class GuidanceManagerTest : public EngineFixture {};

TEST_F(GuidanceManagerTest, PicksOnePanelPerChapterAndForwardsHints) {
    auto& manager = object("GuidanceManager").addComponent<GuidanceManager>();
    std::vector<GameObject*> panels;
    for (int i = 0; i < 4; ++i) {
        panels.push_back(&object(("Guide_" + std::to_string(i)).c_str()));
        manager.Chapter_Guides.push_back(panels.back());
    }
    struct Case {
        int chapter;
        int active;
    };
    // Chapter 5 lies past the four panels and falls back to the last, index 3. Going on to chapter
    // 0 also shows that the earlier panel is switched off.
    for (Case c : {Case{2, 2}, Case{5, 3}, Case{0, 0}}) {
        manager.SetGuidues(c.chapter);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(panels[i]->activeSelf(), i == c.active) << c.chapter;
    }
    manager.CloseAllGuidues();
    for (auto* p : panels)
        EXPECT_FALSE(p->activeSelf());

    auto& top = object("Top");
    auto& bg = object("BGPanel", &top);
    auto& label = object("TextDetails", &bg).addComponent<Text>();
    object("hidePanel", &top);
    object("startPanel", &top);
    manager.inGameTopGuide = &top.addComponent<InGameGuide>();
    stepFrames(1);
    // The label is read without stepping a frame, so the text must arrive during the call.
    manager.InGameTopGuide("Go up");
    EXPECT_EQ(label.text, "Tips: Go up");
}

} // namespace
} // namespace tether::testing
