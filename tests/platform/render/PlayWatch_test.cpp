// `tether play --watch`: an edited scene file reloads the scene; a broken one
// is reported and the running scene stays.
#include <chrono>
#include <thread>

#include "RenderFixture.h"

namespace tether::testing {
namespace {

std::string slurp(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Waits (at most 60 s) until `file` holds `what` `times` times.
bool waitFor(const std::filesystem::path& file, const std::string& what, size_t times = 1) {
    for (int i = 0; i < 600; ++i) {
        if (count(slurp(file), what) >= times) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST(PlayWatch, AnEditedSceneReloadsAndABrokenOneIsReportedWhileTheSceneStays) {
    TempDir dir;
    const std::string scene = slurp(fixture("RedBox.json"));
    const std::string file = dir.write("Room.json", scene);
    dir.write("watch.json", R"({ "build": ["Room.json"], "steps": [{ "frames": 1000000 }] })");
    const auto out = dir.path() / "out", err = dir.path() / "err", done = dir.path() / "done",
               pid = dir.path() / "pid";
    // Runs until told to stop (SDL turns the TERM signal into the window's close).
    const std::string cmd = "(\"" TETHER_BINARY "\" play --scenario " +
                            (dir.path() / "watch.json").string() + " --watch --size 160x90 >" +
                            out.string() + " 2>" + err.string() + " & echo $! >" + pid.string() +
                            "; wait $!; echo $? >" + done.string() + ") &";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(waitFor(err, "watch: watching")) << slurp(err);

    // An edit that still loads: the scene loads again.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << scene << "\n";
    EXPECT_TRUE(waitFor(err, "RedBox reloaded")) << slurp(err);

    // A broken file: reported, and the scene plays on (no third load).
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "{ \"scene\": \"RedBox\", ";
    EXPECT_TRUE(waitFor(err, "was not reloaded; it plays on")) << slurp(err);
    EXPECT_TRUE(waitFor(err, "Room.json")) << slurp(err);

    ASSERT_TRUE(waitFor(pid, "\n"));
    ASSERT_EQ(std::system(("kill -TERM " + slurp(pid)).c_str()), 0);
    ASSERT_TRUE(waitFor(done, "\n")) << "the window run did not end";
    EXPECT_EQ(slurp(done), "0\n") << slurp(err);
    // The first load and the one reload; the broken file loaded nothing.
    EXPECT_EQ(count(slurp(out), "\"scene\":\"RedBox\""), 2u) << slurp(out);
}

} // namespace
} // namespace tether::testing
