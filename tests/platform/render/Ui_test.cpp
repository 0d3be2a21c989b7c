// Canvases in the window: text, images, raw images, canvas groups, sorting
// order and pressed buttons, drawn over a black view.
#include "RenderFixture.h"

#include <functional>

#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace tether::testing {
namespace {

// A black view and one overlay canvas holding `widgets` (JSON object texts).
std::string ui(const std::string& widgets, const std::string& assets = "{}",
               const std::string& more = "") {
    // Text is joined by hand, so the caller supplies the commas: several widgets need ", " between
    // them, and `more` has to start with ", " because it follows the closed Canvas object
    // directly. Empty `widgets` still gives valid JSON, a canvas with an empty child list.
    return R"({"scene": "Scene", "assets": )" + assets + R"(, "objects": [
        {"name": "Camera", "components": [{"type": "Camera", "fields": {"backgroundColor": [0, 0, 0]}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
           widgets + "]}" + more + "]}";
}

// A widget with its bottom-left corner at (x, y) on the 1920 x 1080 screen.
std::string widget(const std::string& name, float x, float y, float w, float h,
                   const std::string& components, const std::string& children = "") {
    // std::to_string prints a float in plain fixed notation, such as 760.000000, which JSON
    // accepts as a number.
    auto n = [](float v) { return std::to_string(v); };
    // With both anchors and the pivot at 0, anchoredPosition is the offset from the parent's
    // bottom-left corner and sizeDelta is the plain size. Nested widgets therefore add up: a child
    // at (0, 150) in a panel at (360, 400) starts at (360, 550) on the screen.
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [)" +
           n(x) + ", " + n(y) + R"(, 0], "sizeDelta": [)" + n(w) + ", " + n(h) + "]}}" +
           (components.empty() ? "" : ", " + components) + R"(], "children": [)" + children + "]}";
}

// `extra` lands inside the Image's fields right after the colour, so it must begin with ", " or be
// empty.
std::string image(const std::string& color, const std::string& extra = "") {
    return R"({"type": "Image", "fields": {"color": )" + color + extra + "}}";
}

// A canvas of the given sorting order, filled with one colour.
std::string canvas(const char* name, int order, const char* color) {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "Canvas", "fields": {"sortingOrder": )" +
           std::to_string(order) + R"(}}], "children": [)" +
           widget("Fill", 0, 0, 1920, 1080, image(color)) + "]}";
}

using UiTest = RenderTest;

TEST_F(UiTest, TheMessageBoxTextAndAButtonLabelAreDrawn) {
    // The fill colour 0.2 comes out as 0.2 * 255 = 51 in each channel; pixels unlike it inside the
    // panel are taken to be text.
    const Rgb panel{51, 51, 51};
    const std::string text =
        R"({"type": "Text", "fields": {"text": "A rusty key. It might open the cellar door.",
        "fontSize": 48, "color": [1, 1, 1], "alignment": "middleCenter"}})";
    const std::string label = R"({"type": "Text", "fields": {"text": "OK", "fontSize": 48,
        "color": [1, 1, 1], "alignment": "middleCenter"}})";
    // The button has the same grey as the panel behind it, so its edges do not count as unlike
    // pixels and the label is what gets measured.
    const std::string scene =
        ui(widget("MessageBox", 360, 400, 1200, 400, image("[0.2, 0.2, 0.2]"),
                  widget("Msg", 0, 150, 1200, 250, text) + ", " +
                      widget("Button", 500, 20, 200, 100,
                             image("[0.2, 0.2, 0.2]") + R"(, {"type": "Button"})",
                             widget("Label", 0, 0, 200, 100, label))));
    const Frame f = draw(scene);
    // The rect is the Msg widget's own: 360 + 0 and 400 + 150 give its corner (360, 550), and its
    // size 1200 x 250 gives the far corner (1560, 800).
    EXPECT_GT(f.countUnlike({360, 550}, {1560, 800}, panel), 20) << "the message";
    // The button spans x 860 to 1060 and y 420 to 520. The counted area runs 40 units past its
    // right edge, which is harmless as the panel there is equally grey.
    EXPECT_GT(f.countUnlike({900, 420}, {1100, 520}, panel), 3) << "the button's label";
    // This strip lies between the button's top at 520 and the message's bottom at 550, so a pixel
    // here would mean text spilling out of its rect.
    EXPECT_EQ(f.countUnlike({400, 530}, {1500, 545}, panel), 0) << "nothing between them";
    // Four widgets have something to draw: the panel, the message, the button's image and the
    // label.
    EXPECT_GT(f.stats.widgets, 3);
}

TEST_F(UiTest, LongTextWrapsInsideItsRectUnlessItOverflows) {
    const std::string words = "one two three four five six seven eight nine ten eleven twelve";
    // Both modes share one 400 x 400 rect from (100, 500) to (500, 900), so the overflow setting
    // is the one difference between the two frames.
    auto scene = [&](const char* mode) {
        return ui(widget("Msg", 100, 500, 400, 400,
                         R"({"type": "Text", "fields": {"text": ")" + words +
                             R"(", "fontSize": 40, "color": [1, 1, 1], "horizontalOverflow": ")" +
                             mode + "\"}}"));
    };
    const Frame wrapped = draw(scene("wrap"));
    // Counting starts at 520 rather than at the rect's edge of 500, which leaves a small margin
    // for glyph pixels that touch the border.
    EXPECT_EQ(wrapped.countUnlike({520, 500}, {1900, 900}, {0, 0, 0}), 0)
        << "nothing right of the rect";
    // The counted area stops at y = 800, 100 units below the rect's top. A single line of size 40
    // sits above that, so pixels here prove the text went on to further lines.
    EXPECT_GT(wrapped.countUnlike({100, 500}, {500, 800}, {0, 0, 0}), 20) << "several lines";
    const Frame overflowing = draw(scene("overflow"));
    // The top 40 units of the rect's height hold the first line; unwrapped, it runs on past the
    // right edge at 500.
    EXPECT_GT(overflowing.countUnlike({520, 860}, {1900, 900}, {0, 0, 0}), 5) << "one long line";
}

TEST_F(UiTest, TextInARectShrunkToNothingIsNotDrawn) {
    // A story panel hidden by scaling it to 0, and a label squeezed to no width.
    const std::string story =
        R"({"type": "Text", "fields": {"text": "A letter with no name on it. An address, a key, and one line.",
        "fontSize": 40, "color": [1, 1, 1]}})";
    struct Case {
        const char* name;
        const char* scale;
        float width;
    };
    // Each case collapses the text by one means alone: the first keeps a width of 1400 and scales
    // it to 0, the second keeps scale 1 and has no width.
    const Case cases[] = {{"scaled to 0", "[0, 0, 0]", 1400}, {"no width", "[1, 1, 1]", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string panel = widget("Intro", 260, 240, c.width, 600, story);
        // widget() has no scale parameter, so the key is spliced into its finished text. find()
        // returns the first match, which is the widget's own "components" key, and the scale ends
        // up beside it on the object.
        panel.insert(panel.find(", \"components\""), std::string(R"(, "scale": )") + c.scale);
        const Frame f = draw(ui(panel));
        EXPECT_EQ(f.countUnlike({0, 0}, {1920, 1080}, {0, 0, 0}), 0);
    }
}

TEST_F(UiTest, ACanvasGroupBlendsEverythingBelowIt) {
    struct Case {
        const char* name;
        float outer, inner;
        int expected;
    };
    // Alphas of nested groups multiply, and white over black shows the product directly: 0.5 * 255
    // is about 128, and 0.5 * 0.5 * 255 is about 64. An outer 0 hides the image although the inner
    // group is opaque.
    const Case cases[] = {{"opaque", 1, 1, 255},
                          {"half", 0.5f, 1, 128},
                          {"nested halves", 0.5f, 0.5f, 64},
                          {"hidden", 0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto group = [](float a) {
            return R"({"type": "CanvasGroup", "fields": {"alpha": )" + std::to_string(a) + "}}";
        };
        const Frame f =
            draw(ui(widget("Outer", 0, 0, 1920, 1080, group(c.outer),
                           widget("Inner", 0, 0, 1920, 1080, group(c.inner),
                                  widget("White", 760, 340, 400, 400, image("[1, 1, 1]"))))));
        // The white square spans 760 to 1160 by 340 to 740, so (960, 540) is its centre. The
        // tolerance of 3 absorbs rounding in the blend.
        EXPECT_NEAR(f.atScreen(960, 540).g, c.expected, 3);
    }
}

TEST_F(UiTest, ARenderTextureShowsItsCameraViewInsideTheRawImage) {
    // The preview camera looks at a green box far from the main camera's view.
    const std::string assets =
        R"({"RenderTexture/Preview": {"type": "RenderTexture", "fields": {"width": 160, "height": 90}}})";
    const std::string preview = R"(, {"name": "PreviewCamera", "position": [100, 0, -3],
        "components": [{"type": "Camera", "fields": {"targetTexture": {"asset": "RenderTexture/Preview"}, "backgroundColor": [0, 0, 0]}}]},
        {"name": "Box", "position": [100, 0, 0], "scale": [3, 3, 3],
         "components": [{"type": "MeshRenderer", "fields": {"shape": "box", "color": [0, 1, 0]}}]})";
    const std::string raw =
        R"({"type": "RawImage", "fields": {"texture": {"asset": "RenderTexture/Preview"}}})";
    // The scene is written out instead of using ui() because it needs its own environment: full
    // ambient light and no fog keep the box a plain green whatever its shading.
    const std::string scene =
        R"({"scene": "Scene", "environment": {"ambientColor": [1, 1, 1], "fogDensity": 0}, "assets": )" +
        assets +
        R"(, "objects": [
        {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {"backgroundColor": [0, 0, 0]}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
        widget("Preview", 1200, 100, 640, 360, raw) + "]}" + preview + "]}";
    const Frame f = draw(scene);
    // The raw image covers 1200 to 1840 by 100 to 460, and this is its centre, where the preview
    // camera has the box straight ahead.
    EXPECT_TRUE(isGreen(f.atScreen(1520, 280)))
        << "inside the raw image: " << f.atScreen(1520, 280);
    EXPECT_TRUE(isDark(f.atScreen(960, 540))) << "the main view sees no box";
    EXPECT_TRUE(isDark(f.atScreen(1100, 280))) << "left of the raw image";
    // One view is rendered into the texture and one to the screen.
    EXPECT_EQ(f.stats.views, 2);
}

TEST_F(UiTest, ARenderTextureNoCameraHasDrawnShowsBlackNotWhite) {
    // An event's preview whose camera is switched off until the event is picked.
    const std::string assets =
        R"({"RenderTexture/Preview": {"type": "RenderTexture", "fields": {"width": 160, "height": 90}}})";
    const std::string raw =
        R"({"type": "RawImage", "fields": {"texture": {"asset": "RenderTexture/Preview"}}})";
    const std::string preview = R"(, {"name": "PreviewCamera", "active": false,
        "components": [{"type": "Camera", "fields": {"targetTexture": {"asset": "RenderTexture/Preview"}}}]})";
    // The second raw image has no texture at all and serves as the contrast: an assigned but
    // undrawn texture must come out dark, a missing one white.
    const Frame f = draw(ui(widget("Preview", 1200, 100, 640, 360, raw) + ", " +
                                widget("Plain", 100, 100, 640, 360, R"({"type": "RawImage"})"),
                            assets, preview));
    EXPECT_TRUE(isDark(f.atScreen(1520, 280))) << "the undrawn preview: " << f.atScreen(1520, 280);
    EXPECT_EQ(f.atScreen(420, 280).r, 255) << "a raw image with no texture stays white";
    // The inactive preview camera adds no view, so the texture really was never rendered.
    EXPECT_EQ(f.stats.views, 1);
}

TEST_F(UiTest, ImagesFillFromTheLeftAndAnUnreadableSpriteIsOneErrorAndARectangle) {
    const std::string assets =
        R"({"Sprite/Missing": {"type": "Sprite", "fields": {"file": "sprites/no_such_picture.png"}}})";
    LogCapture log;
    // Three frames are drawn so that an error logged per frame would be counted three times. The
    // LogCapture is created first, so it is already listening when the sprite fails to load.
    const Frame f = draw(
        ui(widget("Bar", 0, 0, 1000, 200, image("[1, 0, 0]", R"(, "fillAmount": 0.5)")) + ", " +
               widget("Icon", 1200, 600, 300, 300,
                      image("[0, 0, 1]", R"(, "sprite": {"asset": "Sprite/Missing"})")),
           assets),
        3);
    EXPECT_TRUE(isRed(f.atScreen(200, 100)));
    // Half of a 1000 unit bar ends at x = 500: the check at 200 is inside the fill and this one at
    // 800 is past it.
    EXPECT_TRUE(isDark(f.atScreen(800, 100))) << "beyond the fill: " << f.atScreen(800, 100);
    EXPECT_TRUE(isBlue(f.atScreen(1350, 750))) << f.atScreen(1350, 750);
    const auto said =
        std::count_if(log.lines.begin(), log.lines.end(), [](const LogCapture::Line& l) {
            return l.level == LogLevel::Error &&
                   l.text.find("no_such_picture.png") != std::string::npos;
        });
    EXPECT_EQ(said, 1) << "once, not every frame";
}

TEST_F(UiTest, AHigherSortingOrderIsDrawnOnTopWhateverTheHierarchy) {
    // The canvas made by ui() stays empty and the two filled ones come in as its siblings. Top is
    // first in the hierarchy, so hierarchy order alone would paint the green one over it; order 5
    // against 1 must win.
    const Frame f = draw(ui(
        "", "{}", ", " + canvas("Top", 5, "[1, 0, 0]") + ", " + canvas("Below", 1, "[0, 1, 0]")));
    EXPECT_TRUE(isRed(f.centre())) << f.centre();
}

// Top canvases draw by sorting order, then hierarchy order (not the order
// they were switched on in); a canvas under another draws as part of it, in
// its place in the walk, whatever its own order.
TEST_F(UiTest, CanvasesComeAndGoInSortingThenHierarchyOrder) {
    // Without ui() there is no third canvas, so the widget count is exact: one Fill for each
    // canvas drawn.
    const std::string scene =
        R"({"scene": "Scene", "objects": [
        {"name": "Camera", "components": [{"type": "Camera", "fields": {"backgroundColor": [0, 0, 0]}}]}, )" +
        canvas("A", 0, "[1, 0, 0]") + ", " + canvas("B", -1, "[0, 1, 0]") + "]}";
    // The path is looked up afresh at each call and the result is used unchecked, so a step has to
    // name the place where earlier steps left the canvas.
    auto canvasAt = [](Engine& e, const char* path) {
        return e.findPath(path)->getComponent<Canvas>();
    };
    struct Step {
        const char* what;
        std::function<void(Engine&)> run;
        bool green; // else red
        int widgets;
    };
    // The steps build on one another in one engine, so their order matters. B, for instance, keeps
    // order 0 from the second step until the sixth sets it to -1, and its path changes from /B to
    // /Camera/B and later /A/B.
    const std::vector<Step> steps = {
        {"at first: the lower order below", [](Engine&) {}, false, 2},
        {"the same order: the later in the hierarchy on top",
         [&](Engine& e) { canvasAt(e, "/B")->sortingOrder = 0; }, true, 2},
        {"the first switched off and on again, after the other",
         [&](Engine& e) {
             canvasAt(e, "/A")->setEnabled(false);
             canvasAt(e, "/A")->setEnabled(true);
         },
         true, 2},
        {"the later one moved under the camera, before the other",
         [](Engine& e) {
             e.findPath("/B")->transform().setParent(&e.findPath("/Camera")->transform());
         },
         false, 2},
        {"and back to the end of the roots",
         [](Engine& e) { e.findPath("/Camera/B")->transform().setParent(nullptr); }, true, 2},
        {"the lower order moved under the other: drawn once, after its fill",
         [&](Engine& e) {
             canvasAt(e, "/B")->sortingOrder = -1;
             e.findPath("/B")->transform().setParent(&e.findPath("/A")->transform());
         },
         true, 2},
        {"moved back to the root: below again",
         [](Engine& e) { e.findPath("/A/B")->transform().setParent(nullptr); }, false, 2},
        {"the top one destroyed: queued, not drawn",
         [](Engine& e) { e.destroy(*e.findPath("/A")); }, true, 1},
    };
    const std::vector<Frame> frames = drawAfterEach(scene, steps);
    // The frames are matched to the steps by index below, so a short result has to stop the test
    // here.
    ASSERT_EQ(frames.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        const Rgb p = frames[i].centre();
        EXPECT_TRUE(steps[i].green ? isGreen(p) : isRed(p)) << p;
        // The count catches what the centre pixel cannot show: a canvas nested under another and
        // drawn both as its child and as a top canvas would give 3 widgets with the same colour on
        // top.
        EXPECT_EQ(frames[i].stats.widgets, steps[i].widgets);
    }
}

TEST_F(UiTest, AButtonHeldDownIsTintedByItsPressedColour) {
    const std::string button =
        widget("Button", 760, 340, 400, 400,
               image("[1, 1, 1]") +
                   R"(, {"type": "Button", "fields": {"pressedColor": [0.5, 0.5, 0.5]}})");
    // The callback runs for each of the three frames, and the counter limits the press to the
    // first. No Up event follows, so the button is still held when the frame is read.
    int frame = 0;
    const Frame held = draw(ui(button), 3, [&](Engine& e) {
        std::string why;
        if (frame++ == 0) {
            EXPECT_TRUE(EventSystem::pointer(*e.findPath("/Canvas/Button"), PointerEventKind::Down,
                                             Vec2(960, 540), why))
                << why;
        }
    });
    // On a white image the tint is the whole colour: 1 * 0.5 * 255 is about 128.
    EXPECT_NEAR(held.atScreen(960, 540).r, 128, 3);
    // A second drawing without a press shows that the grey came from the held state and not from
    // the button's ordinary look.
    const Frame idle = draw(ui(button));
    EXPECT_EQ(idle.atScreen(960, 540).r, 255);
}

} // namespace
} // namespace tether::testing
