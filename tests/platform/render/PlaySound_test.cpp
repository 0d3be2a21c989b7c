// `tether play` with sound: no device and a missing clip never stop play,
// and the trace is the headless one.
#include <vector>

#include "RenderFixture.h"

namespace tether::testing {
namespace {

std::vector<std::string> linesWith(const std::string& text, const std::string& what) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(what) != std::string::npos) out.push_back(line);
    return out;
}

TEST(PlaySound, NoDeviceAndAMissingClipDoNotStopPlay) {
    const std::string scenario = fixture("sound_room.json");
    const Command headless = runTether("run " + scenario);
    ASSERT_EQ(headless.code, 0) << headless.err;
    const std::string missing = "audio: clip \\\"Audio/Gone\\\": \\\"audio/no_such_clip.ogg\\\" "
                                "cannot be read; it stays silent";
    struct Case {
        const char* name;
        const char* driver;
        int warnings;
    } cases[] = {
        {"a device", "dummy", 0},
        {"no device", "no-such-device", 1},
    };
    for (auto& c : cases) {
        const Command play = runTether("play --scenario " + scenario + " --size 160x90",
                                       std::string("env SDL_AUDIODRIVER=") + c.driver);
        ASSERT_EQ(play.code, 0) << c.name << "\n" << play.err;
        EXPECT_EQ(linesWith(play.out, "\"audio\":"), linesWith(headless.out, "\"audio\":"))
            << c.name;
        EXPECT_EQ(linesWith(play.out, "\"expect\":"), linesWith(headless.out, "\"expect\":"))
            << c.name;
        // The clip's file is looked at with or without a device: one error.
        EXPECT_EQ(linesWith(play.out, missing).size(), 1u) << c.name << "\n" << play.out;
        EXPECT_EQ(linesWith(play.err, "audio: no sound device").size(),
                  static_cast<size_t>(c.warnings))
            << c.name << "\n"
            << play.err;
    }
}

} // namespace
} // namespace tether::testing
