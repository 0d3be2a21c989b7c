// The 3D world in the window: shapes, clipping planes, light and fog,
// batching, cables and ropes, what is drawn as objects come and go, and the
// screen's camera.
#include "RenderFixture.h"

#include <functional>
#include <stdexcept>

#include "platform/gfx/Camera.h"
#include "platform/gfx/Light.h"
#include "platform/gfx/MeshRenderer.h"

namespace tether::testing {
namespace {

// A camera at z = -3 looking along +z at the origin, on black, with the
// given environment and objects (JSON object texts, comma-separated).
std::string
world(const std::string& objects,
      const std::string& environment = R"({"ambientColor": [1, 1, 1], "fogDensity": 0})",
      const std::string& camera = R"("fieldOfView": 60)") {
    // The default environment, full ambient light and no fog, shows shapes in their own colours.
    // At 60 degrees and 3 units away the view is about 3.46 units tall, so on the plane z = 0 one
    // unit covers about 52 pixels of a 180 pixel frame.
    return R"({"scene": "Scene", "environment": )" + environment + R"(, "objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -3],
         "components": [{"type": "Camera", "fields": {)" +
           camera + R"(}}]})" + (objects.empty() ? "" : ", " + objects) + "]}";
}

// `extra` adds keys to the object itself, such as rotation or scale, and must start with ", ".
// Fields of the renderer cannot be passed this way.
std::string shape(const std::string& name, const std::string& kind, const std::string& position,
                  const std::string& color, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "position": )" + position + extra +
           R"(, "components": [{"type": "MeshRenderer", "fields": {"shape": ")" + kind +
           R"(", "color": )" + color + "}}]}";
}

using WorldTest = RenderTest;

// Throwing on a wrong path makes the test fail with the path's name, where using a null pointer
// would bring down the whole run.
GameObject& at(Engine& engine, const char* path) {
    GameObject* o = engine.findPath(path);
    if (!o) throw std::runtime_error(std::string("no ") + path);
    return *o;
}

// One change made before a frame, and what that frame shows.
struct Step {
    const char* what;
    std::function<void(Engine&)> run;
    bool green;    // the green box (nearer than the red one) fills the centre
    bool cable;    // the blue cable shows at the lower left
    int instances; // shapes drawn
    // Lights counted in the frame. The scene using these steps turns the flashlight off, so the
    // number follows the lamp alone.
    int lights;
};

// Two pixels are enough for each shape: the centre must take its colour, and the corner must stay
// dark, which rules out a shape that floods the whole view.
TEST_F(WorldTest, EachShapeInFrontOfTheCameraFillsTheCentreInItsColour) {
    struct Case {
        const char* shape;
        const char* extra; // turns the plane to face the camera
    };
    const Case cases[] = {
        {"box", ""},     {"sphere", ""},
        {"capsule", ""}, {"cylinder", ""},
        {"quad", ""},    {"plane", R"(, "rotation": [-90, 0, 0], "scale": [0.1, 0.1, 0.1])"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const Frame f = draw(world(shape("Thing", c.shape, "[0, 0, 0]", "[1, 0, 0]", c.extra)));
        EXPECT_TRUE(isRed(f.centre())) << f.centre();
        EXPECT_TRUE(isDark(f.at(2, 2))) << "the corner shows the background: " << f.at(2, 2);
    }
}

TEST_F(WorldTest, ClippingPlanesAndBackgroundComeFromTheCamera) {
    struct Case {
        const char* name;
        const char* camera;
        bool boxSeen;
    };
    // The box is centred 3 units from the camera. The range 0.1 to 10 holds it, a far plane at 2
    // ends in front of it, and a near plane at 5 starts behind it.
    const Case cases[] = {
        {"within the planes", R"("nearClipPlane": 0.1, "farClipPlane": 10)", true},
        {"beyond the far plane", R"("nearClipPlane": 0.1, "farClipPlane": 2)", false},
        {"nearer than the near plane", R"("nearClipPlane": 5, "farClipPlane": 10)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The environment repeats the default because the camera's fields are the third argument
        // and cannot be given without it.
        const Frame f = draw(world(shape("Box", "box", "[0, 0, 0]", "[1, 0, 0]"),
                                   R"({"ambientColor": [1, 1, 1], "fogDensity": 0})",
                                   std::string(c.camera) + R"(, "backgroundColor": [0, 1, 0])"));
        EXPECT_EQ(isRed(f.centre()), c.boxSeen) << f.centre();
        // The corner shows the background in all three cases, so a missing box is told apart from
        // a camera that drew nothing.
        EXPECT_TRUE(isGreen(f.at(2, 2))) << f.at(2, 2);
    }
}

TEST_F(WorldTest, DarknessFogTheFlashlightAndPlacedLights) {
    const std::string box = shape("Box", "box", "[0, 0, 0]", "[1, 1, 1]");
    const std::string lamp = R"({"name": "Lamp", "position": [0, 0, -2],
        "components": [{"type": "Light", "fields": {"type": "point", "intensity": 2, "range": 5}}]})";
    struct Case {
        const char* name;
        std::string objects, environment;
        bool lit;
        int lights;
    };
    // Ambient light is 0 throughout, so any brightness comes from a light. Leaving "flashlight"
    // out of the environment keeps it on, which is why the second case expects one light and the
    // first and last turn it off.
    const Case cases[] = {
        {"no light at all", box,
         R"({"ambientColor": [0, 0, 0], "fogDensity": 0, "flashlight": false})", false, 0},
        {"the flashlight", box, R"({"ambientColor": [0, 0, 0], "fogDensity": 0})", true, 1},
        {"a flashlight out of reach", box,
         R"({"ambientColor": [0, 0, 0], "fogDensity": 0, "flashlight": {"range": 1}})", false, 1},
        {"a lamp in the scene", box + ", " + lamp,
         R"({"ambientColor": [0, 0, 0], "fogDensity": 0, "flashlight": false})", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Frame f = draw(world(c.objects, c.environment));
        // The box is white, so one channel is enough to judge brightness. A flashlight with range
        // 1 stops short of the box and leaves it dark, yet it still counts as a light.
        EXPECT_EQ(f.centre().r > 100, c.lit) << f.centre();
        EXPECT_EQ(f.stats.lights, c.lights);
    }
    // Ambient light is full here, so the box would be white without the fog; blue at the centre
    // must be the fog's colour.
    const Frame foggy =
        draw(world(box, R"({"ambientColor": [1, 1, 1], "fogColor": [0, 0, 1], "fogDensity": 3})"));
    EXPECT_TRUE(isBlue(foggy.centre())) << "swallowed by the fog: " << foggy.centre();
}

TEST_F(WorldTest, DrawCallsGrowWithMeshesNotObjects) {
    // The boxes form a grid ten wide at z = 4. Number 37 sits at x = 7 - 5 = 2 and y = 3 - 3 = 0.
    // At 7 units from the camera all 60 fit in the view, so none is left out of the count.
    auto boxes = [](int n, const char* kind) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += (i ? ", " : "") + shape("S" + std::to_string(i), kind,
                                         "[" + std::to_string(i % 10 - 5) + ", " +
                                             std::to_string(i / 10 - 3) + ", 4]",
                                         i % 2 ? "[1, 0, 0]" : "[0, 1, 0]");
        return s;
    };
    // One box gives the baseline. Later counts are compared with it, so the test does not depend
    // on how many calls the rest of a frame takes.
    const Frame one = draw(world(boxes(1, "box")));
    const Frame many = draw(world(boxes(60, "box")));
    EXPECT_EQ(many.stats.instances, 60);
    // The boxes alternate between two colours, so equal counts also show that a colour change does
    // not split a batch.
    EXPECT_EQ(many.stats.drawCalls, one.stats.drawCalls);
    const Frame twoMeshes =
        draw(world(boxes(60, "box") + ", " + shape("Ball", "sphere", "[0, 0, 0]", "[1, 1, 1]")));
    // A second mesh costs exactly one more call.
    EXPECT_EQ(twoMeshes.stats.drawCalls, one.stats.drawCalls + 1);
    // Out of the view: behind the camera, beyond the far plane, far aside.
    const std::string unseen = shape("Behind", "box", "[0, 0, -10]", "[1, 0, 0]") + ", " +
                               shape("Far", "sphere", "[0, 0, 500]", "[1, 0, 0]") + ", " +
                               shape("Aside", "capsule", "[40, 0, 1]", "[1, 0, 0]");
    const Frame withUnseen = draw(world(boxes(60, "box") + ", " + unseen));
    EXPECT_EQ(withUnseen.stats.instances, 60) << "shapes out of view are left out";
    // The unseen sphere and capsule are meshes that no visible object uses, so they must not cost
    // a call either.
    EXPECT_EQ(withUnseen.stats.drawCalls, one.stats.drawCalls);
    // Big enough to reach into the view from aside: kept, and seen at the edge.
    const Frame reaching =
        draw(world(shape("Wall", "box", "[6, 0, 2]", "[1, 0, 0]", R"(, "scale": [8, 8, 1])")));
    // The wall's centre at x = 6 is outside the view, but at 8 units wide it reaches in to x = 2.
    // A test on centres alone would drop it; its extent has to be considered.
    EXPECT_EQ(reaching.stats.instances, 1);
    EXPECT_TRUE(isRed(reaching.at(315, 90))) << reaching.at(315, 90);
}

TEST_F(WorldTest, ABlueCableFromTheLowerLeftIsBlueThere) {
    // From the lower left corner of the view towards its centre.
    const std::string cable = R"({"name": "Cable", "components": [{"type": "LineRenderer",
        "fields": {"positions": [[-2.2, -1.1, 0], [0, 0, 0]], "width": 0.15, "color": [0, 0, 1]}}]})";
    // A width of 0.15 units is about 8 pixels at this distance, so a sample that is off by a pixel
    // still falls on the cable.
    const Frame f = draw(world(cable));
    // The first point is at pixel (46, 147) of 320 x 180 (60 degrees tall,
    // 3 units away); a quarter of the way along the cable from there:
    const Rgb p = f.at(74, 133);
    EXPECT_TRUE(isBlue(p)) << p;
    EXPECT_TRUE(isDark(f.at(300, 10))) << "the rest stays clear";
}

TEST_F(WorldTest, TheRopeIsDrawnOnlyWithinItsClipRange) {
    // A rope straight across the view, drawn from 0 to 0.5: the left half.
    const std::string rope = R"({"name": "Rope", "components": [
        {"type": "SplineComputer", "fields": {"points": [[-2, 0, 0], [0, 0, 0], [2, 0, 0]]}},
        {"type": "SplineRenderer", "fields": {"spline": {"ref": "/Rope", "type": "SplineComputer"},
         "clipFrom": 0, "clipTo": 0.5, "width": 0.2, "color": [0, 1, 0]}}]})";
    // The halfway point of the rope is x = 0, pixel column 160. The samples at columns 100 and 220
    // lie 60 pixels to either side of it, about 1.15 units from the centre.
    const Frame f = draw(world(rope));
    EXPECT_TRUE(isGreen(f.at(100, 90))) << f.at(100, 90);
    EXPECT_TRUE(isDark(f.at(220, 90))) << "beyond clipTo: " << f.at(220, 90);
}

TEST_F(WorldTest, WhatIsDrawnFollowsEnablingActivationReparentingAndDestruction) {
    // A red box; nearer the camera, a green box (its renderer off) and a blue
    // cable on a shelf; an inactive store room; a lamp. Every step changes
    // the scene between two frames.
    const std::string cable = R"({"name": "Cable", "components": [{"type": "LineRenderer",
        "fields": {"positions": [[-2.2, -1.1, 0], [0, 0, 0]], "width": 0.15, "color": [0, 0, 1]}}]})";
    // The shelf has no position of its own, so its children keep their places in the world. The
    // green box at z = -1 covers the red one at the centre but does not reach the cable's sample
    // pixel.
    const std::string scene =
        world(shape("Red", "box", "[0, 0, 0]", "[1, 0, 0]") + R"(,
        {"name": "Shelf", "children": [
            {"name": "Green", "position": [0, 0, -1], "components": [{"type": "MeshRenderer",
             "enabled": false, "fields": {"shape": "box", "color": [0, 1, 0]}}]}, )" +
                  cable + R"(]},
        {"name": "Store", "active": false},
        {"name": "Lamp", "position": [0, 3, -2], "components": [{"type": "Light"}]})",
              R"({"ambientColor": [1, 1, 1], "fogDensity": 0, "flashlight": false})");
    auto nothing = [](Engine&) {};
    // Each step starts from what the one before left behind. Cables are not counted as instances:
    // the first frame shows the cable and still expects 1, for the red box.
    const std::vector<Step> steps = {
        {"at first", nothing, false, true, 1, 1},
        {"the green renderer switched on",
         [](Engine& e) { at(e, "/Shelf/Green").getComponent<MeshRenderer>()->setEnabled(true); },
         true, true, 2, 1},
        {"the shelf switched off", [](Engine& e) { at(e, "/Shelf").setActive(false); }, false,
         false, 1, 1},
        {"the shelf switched on", [](Engine& e) { at(e, "/Shelf").setActive(true); }, true, true, 2,
         1},
        {"the green box moved into the inactive store",
         [](Engine& e) {
             // The renderer stays enabled here. It is the inactive parent that hides it, so moving
             // the box back is enough to show it again.
             at(e, "/Shelf/Green").transform().setParent(&at(e, "/Store").transform());
         },
         false, true, 1, 1},
        {"and back onto the shelf",
         [](Engine& e) {
             // After the move the box is found under its new parent, so the path starts with
             // /Store.
             at(e, "/Store/Green").transform().setParent(&at(e, "/Shelf").transform());
         },
         true, true, 2, 1},
        {"the lamp switched off",
         [](Engine& e) { at(e, "/Lamp").getComponent<Light>()->setEnabled(false); }, true, true, 2,
         0},
        {"the shelf destroyed: queued until the frame ends, and not drawn",
         [](Engine& e) { e.destroy(at(e, "/Shelf")); }, false, false, 1, 0},
        {"the shelf gone", nothing, false, false, 1, 0},
    };
    const std::vector<Frame> frames = drawAfterEach(scene, steps);
    ASSERT_EQ(frames.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        const Frame& f = frames[i];
        EXPECT_EQ(isGreen(f.centre()), steps[i].green) << f.centre();
        // The red box is never touched, so the centre must be red whenever it is not green;
        // without this check a black frame would pass the steps that expect no green.
        EXPECT_TRUE(isGreen(f.centre()) || isRed(f.centre())) << f.centre();
        EXPECT_EQ(f.stats.instances, steps[i].instances);
        EXPECT_EQ(f.stats.lights, steps[i].lights);
        // The same pixel as in the cable test, a quarter of the way along, well away from both
        // boxes.
        EXPECT_EQ(isBlue(f.at(74, 133)), steps[i].cable) << f.at(74, 133);
    }
}

// The screen shows the first camera in hierarchy order that has no render
// texture, one tagged MainCamera before any other, whatever order the
// cameras were switched on in. Each camera clears to its own colour.
TEST_F(WorldTest, TheScreensCameraIsChosenInHierarchyOrder) {
    // The scene holds nothing but cameras, so the centre pixel is the clear colour of the one that
    // was chosen. Preview comes first in the hierarchy and clears to white, which no case expects,
    // so picking it by mistake would show.
    const std::string scene = R"({"scene": "Scene",
        "assets": {"RenderTexture/Preview": {"type": "RenderTexture", "fields": {"width": 32, "height": 32}}},
        "objects": [
        {"name": "Preview", "components": [{"type": "Camera", "fields": {"backgroundColor": [1, 1, 1],
         "targetTexture": {"asset": "RenderTexture/Preview"}}}]},
        {"name": "First", "components": [{"type": "Camera", "fields": {"backgroundColor": [1, 0, 0]}}]},
        {"name": "Second", "components": [{"type": "Camera", "fields": {"backgroundColor": [0, 1, 0]}}]},
        {"name": "Third", "components": [{"type": "Camera", "fields": {"backgroundColor": [0, 0, 1]}}]}]})";
    auto camera = [](Engine& e, const char* path) { return at(e, path).getComponent<Camera>(); };
    struct Case {
        const char* what;
        std::function<void(Engine&)> run;
        const char* shown; // red, green or blue
    };
    // The changes add up from case to case. By the last one Third still has both its tag and the
    // render texture, which keeps it off the screen, so destroying First leaves Second.
    const std::vector<Case> cases = {
        {"at first", [](Engine&) {}, "red"},
        {"the first switched off", [&](Engine& e) { camera(e, "/First")->setEnabled(false); },
         "green"},
        {"switched on again, after the others",
         [&](Engine& e) { camera(e, "/First")->setEnabled(true); }, "red"},
        {"the first moved under the second",
         [](Engine& e) { at(e, "/First").transform().setParent(&at(e, "/Second").transform()); },
         "green"},
        {"then to the end of the roots",
         [](Engine& e) { at(e, "/Second/First").transform().setParent(nullptr); }, "green"},
        {"the third tagged MainCamera", [](Engine& e) { at(e, "/Third").setTag("MainCamera"); },
         "blue"},
        {"the first tagged too, and later in the hierarchy",
         [](Engine& e) { at(e, "/First").setTag("MainCamera"); }, "blue"},
        {"the third given the render texture",
         [&](Engine& e) {
             // Sharing the preview's texture takes Third out of the choice in spite of its tag,
             // and First, tagged in the case before, is next.
             camera(e, "/Third")->targetTexture = camera(e, "/Preview")->targetTexture;
         },
         "red"},
        {"the first destroyed: queued, not drawn", [](Engine& e) { e.destroy(at(e, "/First")); },
         "green"},
    };
    const std::vector<Frame> frames = drawAfterEach(scene, cases);
    ASSERT_EQ(frames.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Rgb p = frames[i].centre();
        const std::string shown = isRed(p)     ? "red"
                                  : isGreen(p) ? "green"
                                  : isBlue(p)  ? "blue"
                                               : "other";
        // `shown` is a std::string, so this compares the letters; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(shown, cases[i].shown) << p;
    }
}

} // namespace
} // namespace tether::testing
