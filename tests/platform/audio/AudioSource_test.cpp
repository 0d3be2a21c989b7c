/*
 * Checks how an audio source plays its clip, loops, fires one-shots and obeys activation, with
 * game time as the clock. The fixture makes two short clips and a source on an object called
 * Player; the tests step frames or toggle the object, then read isPlaying and the lines the trace
 * sink has gathered. At 0.02 s a frame, the clips of 0.1 s and 0.5 s last 5 and 25 frames.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Trace.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

struct TraceLines : TraceSink {
    std::vector<std::string> lines;
    TraceLines() { Trace::setSink(this); }
    // Detaches the sink before lines is destroyed, so that no event traced later is written to a
    // dead vector.
    ~TraceLines() override { Trace::setSink(nullptr); }
    void event(std::string_view m) override { lines.emplace_back(m); }
};

class AudioTest : public testing::EngineFixture {
  protected:
    TraceLines trace;
    AudioClip jump, land;
    AudioTest() {
        jump.setAssetName("Audio/Jump");
        jump.length = 0.1f;
        land.setAssetName("Audio/Land");
        land.length = 0.5f;
    }
    AudioSource& source(bool playOnAwake = false) {
        auto& o = object("Player");
        auto& s = o.addComponent<AudioSource>();
        // addComponent has already enabled the component on the active object, so a flag set here
        // counts only from the next enable; the play-on-awake test turns the object off and on for
        // that reason.
        s.playOnAwake = playOnAwake;
        s.clip = &jump;
        return s;
    }
};

TEST_F(AudioTest, APlayLastsTheClipsLengthAndIsTraced) {
    auto& s = source();
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    stepFrames(4);
    EXPECT_TRUE(s.isPlaying());
    stepFrames(1); // 0.1 s at 0.02 s frames
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(trace.lines, (std::vector<std::string>{
                               R"("audio":"play","object":"/Player","clip":"Audio/Jump")",
                               R"("audio":"end","object":"/Player","clip":"Audio/Jump")"}));
}

TEST_F(AudioTest, ALoopPlaysUntilStopped) {
    auto& s = source();
    s.loop = true;
    s.Play();
    // 50 frames are 1 s, ten lengths of the clip, yet the two lines expected at the end are the
    // play and the stop: the turns of a loop are not traced.
    stepFrames(50);
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    s.Stop(); // nothing plays: nothing to trace
    EXPECT_EQ(trace.lines.back(), R"("audio":"stop","object":"/Player","clip":"Audio/Jump")");
    EXPECT_EQ(trace.lines.size(), 2u);
}

TEST_F(AudioTest, LoopChangedWhilePlayingCountsAtTheClipsEnd) {
    auto& s = source();
    s.Play();
    s.loop = true;
    stepFrames(12); // past two ends of the 0.1 s clip
    EXPECT_TRUE(s.isPlaying());
    s.loop = false;
    stepFrames(3); // the current run ends at 0.3 s
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(trace.lines.back(), R"("audio":"end","object":"/Player","clip":"Audio/Jump")");
}

TEST_F(AudioTest, OneShotsPlayBesideTheClip) {
    auto& s = source();
    // Play is not called here: a one-shot alone makes isPlaying true, for its 25 frames, and the
    // null clip must not disturb it.
    s.PlayOneShot(&land);
    s.PlayOneShot(nullptr);
    EXPECT_TRUE(s.isPlaying());
    stepFrames(25);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(trace.lines.front(), R"("audio":"oneshot","object":"/Player","clip":"Audio/Land")");
}

TEST_F(AudioTest, PlayOnAwakePlaysAtEnableAndDisablingStops) {
    auto& s = source(true);
    s.gameObject().setActive(false);
    s.gameObject().setActive(true);
    EXPECT_TRUE(s.isPlaying());
    s.gameObject().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(trace.lines, (std::vector<std::string>{
                               R"("audio":"play","object":"/Player","clip":"Audio/Jump")",
                               R"("audio":"stop","object":"/Player","clip":"Audio/Jump")"}));
}

} // namespace
} // namespace tether
