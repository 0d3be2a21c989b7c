// `tether play` as a program: screenshots, scenarios, no display, broken scenes.
#include "RenderFixture.h"

namespace tether::testing {
namespace {

TEST(PlayCommand, ScreenshotOfAScenarioRunShowsItsLastFrame) {
    TempDir dir;
    const std::string png = (dir.path() / "shot.png").string();
    const Command c = runTether("play --scenario " + fixture("red_box.json") +
                                " --size 320x180 --screenshot " + png);
    ASSERT_EQ(c.code, 0) << c.err;
    render::Pixels p;
    std::string error;
    ASSERT_TRUE(render::readImage(png, p, error)) << error;
    ASSERT_EQ(p.width, 320);
    ASSERT_EQ(p.height, 180);
    Frame f{p, {}};
    EXPECT_TRUE(isRed(f.centre())) << f.centre();
}

TEST(PlayCommand, WithoutADisplayItSaysSoInOneLine) {
    const Command c =
        runTether("play --frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_NE(c.code, 0);
    EXPECT_NE(c.err.find("display"), std::string::npos) << c.err;
    EXPECT_EQ(std::count(c.err.begin(), c.err.end(), '\n'), 1) << c.err;
}

TEST(PlayCommand, ABrokenSceneReportsWhatCheckReportsAndOpensNoWindow) {
    // The same broken scene started from a scenario, and by name from a
    // build list of its own.
    TempDir content;
    std::ifstream in(fixture("Broken.json"));
    std::stringstream scene;
    scene << in.rdbuf();
    content.write("scenes/Broken.json", scene.str());
    content.write("build.json", R"({"scenes": [{"name": "Broken", "file": "scenes/Broken.json"}],
        "layers": {"Default": 0, "UI": 5, "Interactable": 8}, "tags": ["Untagged", "Player", "MainCamera", "ground", "RopeBander"]})");
    const std::string withContent = "TETHER_CONTENT=" + content.path().string();
    // Without a display: had it tried to open a window first, it would
    // have said there is no display instead.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    struct Case {
        const char* name;
        std::string check, play, env; // env: variable assignments
    };
    const Case cases[] = {
        {"a scenario's first scene", "check " + fixture("Broken.json"),
         "play --scenario " + fixture("broken.json") + " --frames 1", ""},
        {"a scene of the build list", "check Broken", "play --scene Broken --frames 1",
         withContent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Command check = runTether(c.check, "env " + c.env);
        ASSERT_EQ(check.code, 1) << check.err;
        ASSERT_NE(check.out.find("laser"), std::string::npos) << check.out;
        const Command play = runTether(c.play, noDisplay + c.env);
        EXPECT_EQ(play.code, 1);
        EXPECT_EQ(play.out, check.out);
        EXPECT_EQ(play.err.find("no display"), std::string::npos) << play.err;
    }
}

} // namespace
} // namespace tether::testing
