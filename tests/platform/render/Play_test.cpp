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
    const std::string scene = fixture("Broken.json");
    const Command check = runTether("check " + scene);
    ASSERT_EQ(check.code, 1);
    ASSERT_FALSE(check.out.empty());
    // Without a display: had it tried to open a window first, it would
    // have said there is no display instead.
    const Command play = runTether("play --scenario " + fixture("broken.json") + " --frames 1",
                                   "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(play.code, 1);
    EXPECT_EQ(play.out, check.out);
    EXPECT_EQ(play.err.find("no display"), std::string::npos) << play.err;
}

} // namespace
} // namespace tether::testing
