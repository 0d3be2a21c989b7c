/*
 * Checks that sound sources keep an attached output in step with what they play. A fake output
 * numbers each voice it starts and records starts, stops and current gains. Tests play, loop, stop
 * or destroy sources, step frames of 0.02 s and compare the recorded calls. Gains are also checked
 * directly against distance, and the trace must be the same with and without an output.
 */
#include "platform/audio/AudioOutput.h"

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Trace.h"
#include "platform/gfx/Camera.h"
#include "platform/ui/Canvas.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

// Records what the sources ask of the window's sound.
class FakeOutput : public AudioOutput {
  public:
    int start(const AudioClip& clip, bool loop, float gain) override {
        // Numbers start at 1 and are not reused, so a restarted clip can be told from the voice it
        // replaces.
        const int id = ++m_last;
        calls.push_back("start " + clip.assetName() + (loop ? " loop" : "") + " #" +
                        std::to_string(id));
        gains[id] = gain;
        return id;
    }
    // Left out of `calls`, so gain updates do not disturb the expected lists of starts and stops.
    void setGain(int voice, float gain) override { gains[voice] = gain; }
    void stop(int voice) override {
        calls.push_back("stop #" + std::to_string(voice));
        // Forgetting the gain here is what lets an empty map mean that no voice is left running.
        gains.erase(voice);
    }
    // Empties the list as it returns it, so each check sees just the calls made since the one
    // before.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    std::map<int, float> gains; // live voices
  private:
    int m_last = 0;
};

struct TraceLines : TraceSink {
    std::vector<std::string> lines;
    TraceLines() { Trace::setSink(this); }
    ~TraceLines() override { Trace::setSink(nullptr); }
    void event(std::string_view m) override { lines.emplace_back(m); }
};

using Calls = std::vector<std::string>;

class AudioOutputTest : public testing::EngineFixture {
  protected:
    FakeOutput out;
    AudioClip blip, hum;
    AudioOutputTest() {
        blip.setAssetName("Audio/Blip");
        // 0.1 s is 5 frames and the 0.2 s of the other clip is 10; the frame counts in the tests
        // follow from these lengths.
        blip.length = 0.1f;
        hum.setAssetName("Audio/Hum");
        hum.length = 0.2f;
    }
    // Detaches first, because `out` is a member here and is destroyed before the engine in the
    // base fixture.
    ~AudioOutputTest() override { setAudioOutput(engine, nullptr); }
    AudioSource& source(const char* name, AudioClip& clip, GameObject* parent = nullptr) {
        auto& s = object(name, parent).addComponent<AudioSource>();
        // Nothing sounds until a test asks for it, which keeps the voice numbers predictable.
        s.playOnAwake = false;
        s.clip = &clip;
        return s;
    }
};

TEST_F(AudioOutputTest, VoicesStartAndStopWithThePlays) {
    setAudioOutput(engine, &out);
    auto& s = source("Speaker", blip);
    s.Play();
    s.PlayOneShot(&hum);
    EXPECT_EQ(out.take(), (Calls{"start Audio/Blip #1", "start Audio/Hum #2"}));
    s.Play(); // from the start again: a new voice; the one-shot goes on
    EXPECT_EQ(out.take(), (Calls{"stop #1", "start Audio/Blip #3"}));
    stepFrames(5); // the clip's 0.1 s
    EXPECT_EQ(out.take(), (Calls{"stop #3"}));
    stepFrames(5);
    // The one-shot began ten frames ago, so its 0.2 s end here, untouched by the restart of the
    // main clip.
    EXPECT_EQ(out.take(), (Calls{"stop #2"}));

    s.loop = true;
    s.Play();
    // 20 frames cover four runs of the clip, yet one start call is expected.
    stepFrames(20); // a looping voice repeats by itself
    EXPECT_EQ(out.take(), (Calls{"start Audio/Blip loop #4"}));
    s.PlayOneShot(&hum);
    s.gameObject().setActive(false); // disabling stops everything
    EXPECT_EQ(out.take(), (Calls{"start Audio/Hum #5", "stop #4", "stop #5"}));
    EXPECT_TRUE(out.gains.empty());
}

TEST_F(AudioOutputTest, ADestroyedSourceFallsSilent) {
    setAudioOutput(engine, &out);
    auto& s = source("Speaker", hum);
    s.loop = true;
    s.Play();
    // The source is never stopped by hand; its voice has to end as part of the destruction, within
    // the next frame.
    engine.destroy(s.gameObject());
    stepFrames(1);
    EXPECT_TRUE(out.gains.empty()) << ::testing::PrintToString(out.calls);
}

TEST_F(AudioOutputTest, LoopSwitchedWhilePlayingIsHeardAtTheClipsEnd) {
    setAudioOutput(engine, &out);
    auto& s = source("Speaker", blip);
    s.Play();
    s.loop = true;
    stepFrames(5); // the end of the first run: it begins again, now repeating
    EXPECT_EQ(out.take(), (Calls{"start Audio/Blip #1", "stop #1", "start Audio/Blip loop #2"}));
    s.loop = false;
    stepFrames(5);
    // Voice 2 was started as looping and would repeat by itself, so the source has to stop it once
    // the current run is over.
    EXPECT_EQ(out.take(), (Calls{"stop #2"}));
}

TEST_F(AudioOutputTest, AttachingHearsWhatPlaysAndTheTraceStaysAsHeadless) {
    // Plays the same scene with or without an output and returns its trace. The source is
    // destroyed at the end, so the second run does not hear the first.
    auto run = [&](bool withOutput) {
        TraceLines trace;
        auto& s = source("Speaker", blip);
        s.loop = true;
        s.Play();
        // Attached after Play(), so the output has to be given a voice for a source that is
        // already playing.
        if (withOutput) setAudioOutput(engine, &out);
        stepFrames(12);
        s.PlayOneShot(&hum);
        // 12 frames outlast the 10 of the one-shot, so its voice stops before the looping one is
        // stopped by hand.
        stepFrames(12);
        s.Stop();
        engine.destroyImmediate(s.gameObject());
        return trace.lines;
    };
    // This run has no output attached, which is why the voices of the next one start at number 1.
    const auto silent = run(false);
    const auto heard = run(true);
    EXPECT_EQ(silent, heard);
    EXPECT_EQ(out.take(),
              (Calls{"start Audio/Blip loop #1", "start Audio/Hum #2", "stop #2", "stop #1"}));

    auto& again = source("Again", blip);
    again.loop = true;
    again.Play();
    // Detaching stops the live voice through the old output, so that output must still exist at
    // this point.
    setAudioOutput(engine, nullptr); // back to silence
    EXPECT_EQ(out.take(), (Calls{"start Audio/Blip loop #3", "stop #3"}));
}

TEST_F(AudioOutputTest, GainFallsOffWithDistanceFromTheListener) {
    auto& s = source("Speaker", blip);
    s.minDistance = 2;
    s.maxDistance = 12;
    // The gain falls in a straight line from minDistance to maxDistance: at 7, (12 - 7) / (12 - 2)
    // = 0.5. The blend mixes this with a constant 1, so a blend of 0.5 at distance 50 gives 0.5 *
    // 1 + 0.5 * 0 = 0.5. The volume, held to 0..1, scales the result: 0.5 * 0.5 = 0.25 at distance
    // 7.
    struct Case {
        float blend, volume, distance, gain;
    } cases[] = {
        {0, 1, 100, 1},      // heard the same everywhere
        {0, 0.5f, 0, 0.5f},  // volume
        {1, 1, 1, 1},        // inside minDistance
        {1, 1, 7, 0.5f},     // halfway between
        {1, 1, 12, 0},       // at maxDistance
        {1, 1, 50, 0},       //
        {0.5f, 1, 50, 0.5f}, // a mix of flat and fading
        {1, 0.5f, 7, 0.25f}, //
        {1, 3, 0, 1},        // volume clamped
        {1, -1, 0, 0},       //
    };
    for (auto& c : cases) {
        s.spatialBlend = c.blend;
        s.volume = c.volume;
        EXPECT_NEAR(s.gainAt(Vec3(0, 0, c.distance)), c.gain, 1e-5)
            << "blend " << c.blend << " volume " << c.volume << " at " << c.distance;
    }
    // With both distances equal there is no range to fade over: full gain up to and including 3,
    // silence just beyond.
    s.minDistance = s.maxDistance = 3;
    s.volume = 1;
    s.spatialBlend = 1;
    EXPECT_EQ(s.gainAt(Vec3(0, 0, 3)), 1);
    EXPECT_EQ(s.gainAt(Vec3(0, 0, 3.01f)), 0);

    // A source on a canvas is a UI sound: heard the same everywhere.
    auto& canvas = object("Canvas");
    canvas.addComponent<Canvas>();
    auto& click = source("Click", blip, &canvas);
    // Fully spatial and far from the listener, so the gain of 1 below can come just from being
    // under the canvas.
    click.spatialBlend = 1;
    click.gameObject().transform().setPosition(Vec3(1500, 250, 0));
    EXPECT_EQ(click.gainAt(Vec3(0)), 1);
}

TEST_F(AudioOutputTest, VoicesFollowTheMainCameraEachFrame) {
    auto& eyes = object("Eyes");
    // Two cameras are active and the tag decides which one listens.
    eyes.setTag("MainCamera");
    eyes.addComponent<Camera>();
    auto& preview = object("Preview");
    preview.addComponent<Camera>();
    preview.transform().setPosition(Vec3(0, 0, 100));
    auto& monster = source("Monster", hum);
    monster.spatialBlend = 1;
    monster.maxDistance = 21;
    monster.loop = true;
    monster.gameObject().transform().setPosition(Vec3(11, 0, 0));
    setAudioOutput(engine, &out);
    monster.Play();
    // Set as the voice starts, before a frame is stepped. The distance is 11 and minDistance is
    // left at its default of 1, so (21 - 11) / (21 - 1) = 0.5.
    EXPECT_NEAR(out.gains[1], 0.5f, 1e-5);
    eyes.transform().setPosition(Vec3(11, 0, 0));
    stepFrames(1);
    EXPECT_NEAR(out.gains[1], 1, 1e-5);
    eyes.setActive(false); // the preview camera is the listener now
    stepFrames(1);
    // The preview camera is about 100.6 away from the monster, far beyond the maxDistance of 21.
    EXPECT_NEAR(out.gains[1], 0, 1e-5);
}

TEST_F(AudioOutputTest, DistancesAndVolumesItCannotUseAreReported) {
    // One value is wrong in each case, so exactly one line is expected from validate().
    struct Case {
        float volume, minDistance, maxDistance;
        const char* line;
    } cases[] = {
        {2, 1, 30, "/Bad: AudioSource.volume: outside 0..1 (got 2); it is clamped"},
        {1, -1, 30, "/Bad: AudioSource.minDistance: negative value -1; 0 is used"},
        {1, 5, 4, "/Bad: AudioSource.maxDistance: below minDistance (4 < 5); minDistance is used"},
    };
    for (auto& c : cases) {
        auto& s = object("Bad").addComponent<AudioSource>();
        s.volume = c.volume;
        s.minDistance = c.minDistance;
        s.maxDistance = c.maxDistance;
        // Drops what was logged before, so the count covers validate() alone.
        log.lines.clear();
        s.validate();
        ASSERT_EQ(log.lines.size(), 1u) << c.line;
        EXPECT_EQ(log.lines[0].text, c.line);
        // Removed before the next case creates another object under the same name.
        engine.destroyImmediate(s.gameObject());
    }
}

} // namespace
} // namespace tether
