// The 3D world in the window: shapes, clipping planes, light and fog,
// batching, cables and ropes.
#include "RenderFixture.h"

namespace tether::testing {
namespace {

// A camera at z = -3 looking along +z at the origin, on black, with the
// given environment and objects (JSON object texts, comma-separated).
std::string
world(const std::string& objects,
      const std::string& environment = R"({"ambientColor": [1, 1, 1], "fogDensity": 0})",
      const std::string& camera = R"("fieldOfView": 60)") {
    return R"({"scene": "Scene", "environment": )" + environment + R"(, "objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -3],
         "components": [{"type": "Camera", "fields": {)" +
           camera + R"(}}]})" + (objects.empty() ? "" : ", " + objects) + "]}";
}

std::string shape(const std::string& name, const std::string& kind, const std::string& position,
                  const std::string& color, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "position": )" + position + extra +
           R"(, "components": [{"type": "MeshRenderer", "fields": {"shape": ")" + kind +
           R"(", "color": )" + color + "}}]}";
}

using WorldTest = RenderTest;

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
    const Case cases[] = {
        {"within the planes", R"("nearClipPlane": 0.1, "farClipPlane": 10)", true},
        {"beyond the far plane", R"("nearClipPlane": 0.1, "farClipPlane": 2)", false},
        {"nearer than the near plane", R"("nearClipPlane": 5, "farClipPlane": 10)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Frame f = draw(world(shape("Box", "box", "[0, 0, 0]", "[1, 0, 0]"),
                                   R"({"ambientColor": [1, 1, 1], "fogDensity": 0})",
                                   std::string(c.camera) + R"(, "backgroundColor": [0, 1, 0])"));
        EXPECT_EQ(isRed(f.centre()), c.boxSeen) << f.centre();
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
        EXPECT_EQ(f.centre().r > 100, c.lit) << f.centre();
        EXPECT_EQ(f.stats.lights, c.lights);
    }
    const Frame foggy =
        draw(world(box, R"({"ambientColor": [1, 1, 1], "fogColor": [0, 0, 1], "fogDensity": 3})"));
    EXPECT_TRUE(isBlue(foggy.centre())) << "swallowed by the fog: " << foggy.centre();
}

TEST_F(WorldTest, DrawCallsGrowWithMeshesNotObjects) {
    auto boxes = [](int n, const char* kind) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += (i ? ", " : "") + shape("S" + std::to_string(i), kind,
                                         "[" + std::to_string(i % 10 - 5) + ", " +
                                             std::to_string(i / 10 - 3) + ", 4]",
                                         i % 2 ? "[1, 0, 0]" : "[0, 1, 0]");
        return s;
    };
    const Frame one = draw(world(boxes(1, "box")));
    const Frame many = draw(world(boxes(60, "box")));
    EXPECT_EQ(many.stats.instances, 60);
    EXPECT_EQ(many.stats.drawCalls, one.stats.drawCalls);
    const Frame twoMeshes =
        draw(world(boxes(60, "box") + ", " + shape("Ball", "sphere", "[0, 0, 0]", "[1, 1, 1]")));
    EXPECT_EQ(twoMeshes.stats.drawCalls, one.stats.drawCalls + 1);
    // Out of the view: behind the camera, beyond the far plane, far aside.
    const std::string unseen = shape("Behind", "box", "[0, 0, -10]", "[1, 0, 0]") + ", " +
                               shape("Far", "sphere", "[0, 0, 500]", "[1, 0, 0]") + ", " +
                               shape("Aside", "capsule", "[40, 0, 1]", "[1, 0, 0]");
    const Frame withUnseen = draw(world(boxes(60, "box") + ", " + unseen));
    EXPECT_EQ(withUnseen.stats.instances, 60) << "shapes out of view are left out";
    EXPECT_EQ(withUnseen.stats.drawCalls, one.stats.drawCalls);
    // Big enough to reach into the view from aside: kept, and seen at the edge.
    const Frame reaching =
        draw(world(shape("Wall", "box", "[6, 0, 2]", "[1, 0, 0]", R"(, "scale": [8, 8, 1])")));
    EXPECT_EQ(reaching.stats.instances, 1);
    EXPECT_TRUE(isRed(reaching.at(315, 90))) << reaching.at(315, 90);
}

TEST_F(WorldTest, ABlueCableFromTheLowerLeftIsBlueThere) {
    // From the lower left corner of the view towards its centre.
    const std::string cable = R"({"name": "Cable", "components": [{"type": "LineRenderer",
        "fields": {"positions": [[-2.2, -1.1, 0], [0, 0, 0]], "width": 0.15, "color": [0, 0, 1]}}]})";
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
    const Frame f = draw(world(rope));
    EXPECT_TRUE(isGreen(f.at(100, 90))) << f.at(100, 90);
    EXPECT_TRUE(isDark(f.at(220, 90))) << "beyond clipTo: " << f.at(220, 90);
}

} // namespace
} // namespace tether::testing
