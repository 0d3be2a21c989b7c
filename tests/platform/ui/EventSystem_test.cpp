/*
 * Checks where widgets land on screen and which of them a click, pointer event or touch reaches.
 * The UiTest fixture puts one canvas in the scene and builds widgets on it. Input is handed over
 * between frames and its effect is read after the next frame has been stepped, so tests post,
 * step, then look. Results come from a shared click counter, from the events a Recorder notes, or
 * straight from a raycast. The canvas ranking test builds engines of its own, and the last test
 * runs tweens against the same kind of widgets.
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

using testing::EngineFixture;

struct Recorder : Component, PointerHandler {
    std::vector<std::string> events;
    void onPointerDown(Vec2 p) override { events.push_back("down " + at(p)); }
    void onDrag(Vec2 p) override { events.push_back("drag " + at(p)); }
    void onPointerUp(Vec2 p) override { events.push_back("up " + at(p)); }
    // Cuts the position down to whole pixels, so expected strings need no decimals.
    static std::string at(Vec2 p) {
        return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }
};

// A 1920 x 1080 overlay canvas; widgets are 200 x 200 squares placed by
// their centre in pixels from the bottom left.
class UiTest : public EngineFixture {
  protected:
    // Calls a member function while the fixture is still being built. That works because the base
    // class is complete by then and makeCanvas touches no member declared in this class.
    GameObject& canvas = makeCanvas();
    GameObject& makeCanvas() {
        auto& c = object("Canvas");
        c.addComponent<Canvas>();
        return c;
    }
    GameObject& widget(const char* name, Vec2 centre, GameObject* parent = nullptr) {
        auto& o = object(name, parent ? parent : &canvas);
        auto& r = o.addComponent<RectTransform>();
        // Both anchors sit at the parent's bottom-left corner, so the size is exactly sizeDelta.
        // With a parent given, the position counts from that parent and not from the screen: (500,
        // 500) inside a widget centred at (500, 500) is centred at (900, 900).
        r.anchorMin = r.anchorMax = Vec2(0);
        r.anchoredPosition = Vec3(centre, 0);
        r.sizeDelta = Vec2(200);
        return o;
    }
    int clicks = 0;
    Button& button(GameObject& o) {
        auto& b = o.addComponent<Button>();
        // Each call adds a listener to the one shared counter, so tests with several buttons
        // cannot tell them apart by clicks.
        b.onClick.addListener([this] { ++clicks; });
        return b;
    }
    void click(GameObject& o) {
        std::string why;
        // On a refusal, why carries the reason into the failure message. A fatal failure here
        // leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(EventSystem::click(o, why)) << why;
    }
    void pointer(GameObject& o, PointerEventKind k, Vec2 p) {
        std::string why;
        ASSERT_TRUE(EventSystem::pointer(o, k, p, why)) << why;
    }
};

TEST_F(UiTest, RectTransformsPlaceWidgetsOnScreen) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot;
        Vec3 anchored;
        Vec2 size;
        float scaleFactor;
        Rect expected;
    };
    // The size is the span between the anchors plus sizeDelta, and the pivot is the point of the
    // widget that anchoredPosition places. In the stretched case the height is 1080 - 40 = 1040,
    // centred, so it runs from 20 to 1060. At scale factor 2 the canvas is 960 x 540 units: x is
    // 480 + 10 = 490 units, or 980 pixels, and 100 units of width cover 200 pixels, from 880 to
    // 1080.
    const Case cases[] = {
        // centred 100 x 100
        {{0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0, 0},
         {100, 100},
         1,
         {{910, 490}, {1010, 590}}},
        // bottom-left corner, pivot at its own corner, moved 10 right
        {{0, 0}, {0, 0}, {0, 0}, {10, 0, 0}, {50, 20}, 1, {{10, 0}, {60, 20}}},
        // stretched over the whole width, 40 shorter than full height
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0, 0}, {0, -40}, 1, {{0, 20}, {1920, 1060}}},
        // canvas units are two pixels: the centre stays, the size doubles
        {{0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 0, 0},
         {100, 100},
         2,
         {{880, 440}, {1080, 640}}},
    };
    for (const Case& c : cases) {
        canvas.getComponent<Canvas>()->scaleFactor = c.scaleFactor;
        auto& o = object("W", &canvas);
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.anchored;
        r.sizeDelta = c.size;
        const Rect got = r.screenRect();
        EXPECT_EQ(got.min, c.expected.min) << "case min";
        EXPECT_EQ(got.max, c.expected.max) << "case max";
        // Removed at once, so that the next case has the canvas to itself.
        engine.destroyImmediate(o);
    }
}

TEST_F(UiTest, ChildRectsFollowTheirParentAndItsScale) {
    auto& panel = widget("Panel", Vec2(500, 500));
    auto& child = object("Child", &panel);
    auto& r = child.addComponent<RectTransform>();
    r.anchorMin = Vec2(1, 1); // the panel's top-right corner
    r.anchorMax = Vec2(1, 1);
    r.sizeDelta = Vec2(20);
    // The panel spans 400 to 600, so its top-right corner is at 600. Scaled by 2 about its centre
    // it spans 300 to 700, which moves the corner to 700, and the child's half size grows from 10
    // to 20, giving 720.
    EXPECT_EQ(r.screenPoint(), Vec2(600, 600));
    panel.transform().setLocalScale(Vec3(2));
    EXPECT_EQ(r.screenPoint(), Vec2(700, 700));
    EXPECT_EQ(r.screenRect().max, Vec2(720, 720));
    // The local position is added to the anchored placement, so the corner goes from x = 700 to
    // 600 while y stays.
    panel.transform().setLocalPosition(Vec3(-100, 0, 0)); // a slide moves the whole panel
    EXPECT_EQ(r.screenPoint(), Vec2(600, 700));
}

TEST_F(UiTest, ClickReachesTheButtonOnlyThroughOpenGroupsAndInTheNextFrame) {
    struct Case {
        const char* name;
        bool outerInteractable, outerBlocks, innerInteractable, innerBlocks, buttonInteractable;
        bool fires;
    };
    // Each row after the first closes a single gate, so a failure names the one that was ignored.
    // A group further up counts as much as the button's own parent.
    const Case cases[] = {
        {"all open", true, true, true, true, true, true},
        {"outer group not interactable", false, true, true, true, true, false},
        {"outer group lets rays through", true, false, true, true, true, false},
        {"inner group not interactable", true, true, false, true, true, false},
        {"inner group lets rays through", true, true, true, false, true, false},
        {"button not interactable", true, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        auto& outer = widget("Outer", Vec2(500));
        auto& og = outer.addComponent<CanvasGroup>();
        og.interactable = c.outerInteractable;
        og.blocksRaycasts = c.outerBlocks;
        auto& inner = widget("Inner", Vec2(500), &outer);
        auto& ig = inner.addComponent<CanvasGroup>();
        ig.interactable = c.innerInteractable;
        ig.blocksRaycasts = c.innerBlocks;
        auto& b = widget("Button", Vec2(500), &inner);
        button(b).interactable = c.buttonInteractable;
        clicks = 0;
        click(b);
        EXPECT_EQ(clicks, 0) << c.name << ": a click waits for the input phase";
        stepFrames(1);
        EXPECT_EQ(clicks, c.fires ? 1 : 0) << c.name;
        // Takes the inner group and the button along, as they are its children.
        engine.destroyImmediate(outer);
    }
}

TEST_F(UiTest, ClickOnAnInactiveOrMissingButton) {
    auto& b = widget("Button", Vec2(500));
    button(b);
    click(b);
    // The click was accepted while the button was active. Switching it off before the frame runs
    // shows that the state is looked at again on delivery, not just when the click is posted.
    b.setActive(false);
    stepFrames(1);
    EXPECT_EQ(clicks, 0);
    std::string why;
    // A missing Button is refused straight away, with the reason in why, and needs no frame.
    EXPECT_FALSE(EventSystem::click(canvas, why));
    EXPECT_EQ(why, "no Button on /Canvas");
}

TEST_F(UiTest, PointerEventsReachOnlyTheWidgetUnderThePointer) {
    auto& a = widget("A", Vec2(300, 300));
    auto& ra = a.addComponent<Recorder>();
    auto& b = widget("B", Vec2(1500, 300));
    auto& rb = b.addComponent<Recorder>();
    // Down on A, named B: nobody is pressed.
    pointer(b, PointerEventKind::Down, Vec2(300, 300));
    // Posting succeeded although B is not at that point. The mismatch is found when the frame
    // handles the event, and then it is logged and reaches neither widget.
    stepFrames(1);
    EXPECT_TRUE(ra.events.empty());
    EXPECT_TRUE(rb.events.empty());
    EXPECT_TRUE(
        log.contains("pointer down at (300, 300) does not reach /Canvas/B: /Canvas/A is under it"));

    // Down on A: its drags and its up follow it even off its rect.
    pointer(a, PointerEventKind::Down, Vec2(310, 290));
    stepFrames(1);
    // This is the centre of B. The drag still goes to A because the press was taken there, and B
    // hears nothing.
    pointer(a, PointerEventKind::Drag, Vec2(1500, 300));
    stepFrames(1);
    pointer(a, PointerEventKind::Up, Vec2(1500, 300));
    stepFrames(1);
    EXPECT_EQ(ra.events,
              (std::vector<std::string>{"down 310,290", "drag 1500,300", "up 1500,300"}));
    EXPECT_TRUE(rb.events.empty());
}

TEST_F(UiTest, ATouchThatBeganOffEveryWidgetDragsAndLiftsOverNothing) {
    auto& stick = widget("Stick", Vec2(300, 300));
    auto& rec = stick.addComponent<Recorder>();
    InputFeed::touches({{0, Vec2(900, 900), Vec2(0), TouchPhase::Began}});
    stepFrames(1);
    // The finger slides onto the stick, which covers 200 to 400 on both axes. What counts is where
    // the touch began, so neither this move nor the lift may reach it.
    InputFeed::touches({{0, Vec2(300, 300), Vec2(-600, -600), TouchPhase::Moved}});
    stepFrames(1);
    InputFeed::touches({{0, Vec2(300, 300), Vec2(0), TouchPhase::Ended}});
    stepFrames(2);
    EXPECT_TRUE(rec.events.empty());

    // A press whose widget has gone drags nothing under the pointer either.
    auto& gone = widget("Gone", Vec2(900, 900));
    gone.addComponent<Recorder>();
    InputFeed::touches({{1, Vec2(900, 900), Vec2(0), TouchPhase::Began}});
    stepFrames(1);
    // The press was taken by this widget, which is destroyed before the finger moves. The move
    // must not pass to the stick, although it ends on the stick's centre.
    engine.destroy(gone);
    stepFrames(1);
    InputFeed::touches({{1, Vec2(300, 300), Vec2(-600, -600), TouchPhase::Moved}});
    stepFrames(1);
    EXPECT_TRUE(rec.events.empty());
}

// Two canvases with a widget at the same place: the higher sorting order is
// hit; at the same order the canvas later in the hierarchy, whatever order
// the canvases were switched on in; a switched-off canvas hides nothing.
TEST(UiCanvases, OverlappingCanvasesRankBySortingOrderThenHierarchy) {
    // Uses a fresh engine for each case and no fixture, since the fixture's own canvas would be a
    // third one in the ranking.
    struct Case {
        const char* what;
        int firstOrder, secondOrder;
        bool firstEnabledLast, secondOff;
        const char* expected;
    } cases[] = {
        {"same order: the later canvas", 0, 0, false, false, "B"},
        {"same order, the earlier canvas switched on last", 0, 0, true, false, "B"},
        {"a higher order on the earlier canvas", 5, 0, false, false, "A"},
        {"the later canvas switched off", 0, 0, false, true, "A"},
    };
    for (const Case& c : cases) {
        Engine e;
        // The return type is spelled out because a plain lambda would return the canvas by value.
        auto screen = [&](const char* name, int order) -> Canvas& {
            auto& canvas = e.createObject(name).addComponent<Canvas>();
            canvas.sortingOrder = order;
            return canvas;
        };
        auto square = [&](const char* name, Canvas& canvas) {
            auto& o = e.createObject(name, &canvas.transform());
            auto& r = o.addComponent<RectTransform>();
            r.anchorMin = r.anchorMax = Vec2(0);
            r.anchoredPosition = Vec3(300, 300, 0);
            r.sizeDelta = Vec2(200);
            // Gives the square something for the raycast to hit.
            o.addComponent<Image>();
        };
        Canvas& first = screen("First", c.firstOrder);
        square("A", first);
        // Off now and on again once the second canvas exists, which makes the first the last one
        // enabled without changing its place in the hierarchy.
        if (c.firstEnabledLast) first.setEnabled(false);
        Canvas& second = screen("Second", c.secondOrder);
        square("B", second);
        if (c.firstEnabledLast) first.setEnabled(true);
        if (c.secondOff) second.setEnabled(false);
        GameObject* hit = EventSystem::raycast(Vec2(300, 300));
        ASSERT_NE(hit, nullptr) << c.what;
        EXPECT_EQ(hit->name(), c.expected) << c.what;
    }
}

TEST_F(UiTest, APanelOnTopCatchesThePointerUnlessItLetsRaysThrough) {
    auto& stick = widget("Stick", Vec2(300, 300));
    auto& rec = stick.addComponent<Recorder>();
    auto& panel = widget("Panel", Vec2(300, 300)); // later sibling: drawn on top
    panel.addComponent<Image>();
    // The point lies on both squares. The panel has no pointer handler, yet its image is enough to
    // keep the press from the stick.
    pointer(stick, PointerEventKind::Down, Vec2(300, 300));
    stepFrames(1);
    EXPECT_TRUE(rec.events.empty());

    auto& group = panel.addComponent<CanvasGroup>();
    // The panel is still drawn on top, but the ray now passes through it to the stick below.
    group.blocksRaycasts = false;
    pointer(stick, PointerEventKind::Down, Vec2(300, 300));
    stepFrames(1);
    EXPECT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(EventSystem::raycast(Vec2(300, 300)), &stick);
    // A point on the canvas but off its widgets gives null, so the canvas itself is not a hit.
    EXPECT_EQ(EventSystem::raycast(Vec2(900, 900)), nullptr);
}

TEST_F(UiTest, ATouchThatLiftsOverAButtonPressesIt) {
    auto& b = widget("Button", Vec2(300, 300));
    button(b);
    InputFeed::touches({{0, Vec2(300, 300), Vec2(0), TouchPhase::Began}});
    stepFrames(1);
    // The button covers x from 200 to 400, so a lift at 320 is still on it and a slide of 20
    // pixels does not spoil the press. The later lift at 900 is outside.
    InputFeed::touches({{0, Vec2(320, 300), Vec2(20, 0), TouchPhase::Ended}});
    stepFrames(1);
    EXPECT_EQ(clicks, 1);
    // Lifting elsewhere is no press.
    InputFeed::touches({{0, Vec2(300, 300), Vec2(0), TouchPhase::Began}});
    stepFrames(1);
    InputFeed::touches({{0, Vec2(900, 300), Vec2(600, 0), TouchPhase::Ended}});
    stepFrames(1);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace tether

#include "platform/tween/Tween.h"

namespace tether {
namespace {

TEST_F(UiTest, OpacityAndAnchoredPositionTweensReachTheWidgets) {
    auto& panel = widget("Panel", Vec2(100));
    auto& group = panel.addComponent<CanvasGroup>();
    auto& rect = *panel.getComponent<RectTransform>();
    Tweens::fade(group, 0, 0.1f);
    Tweens::anchorPos(rect, Vec3(300, 100, 0), 0.1f);
    // Twice the tweens' duration, so the end values must be reached and also stay put afterwards.
    stepSeconds(0.2);
    EXPECT_FLOAT_EQ(group.alpha, 0);
    EXPECT_EQ(rect.anchoredPosition, Vec3(300, 100, 0));
}

} // namespace
} // namespace tether
