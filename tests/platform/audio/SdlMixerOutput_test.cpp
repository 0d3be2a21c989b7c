/*
 * Plays audio sources through the SDL mixer output and checks what it reports: voices, gains,
 * clips loaded and how often a failure is logged. Sources keep their own clock in game time, so
 * isPlaying holds even when the output is silent or has no device. A test opens the output,
 * attaches it to the engine and steps frames; the fixture detaches it before closing it. The
 * driver is chosen by an environment variable, which has to be set before open.
 */
#include "platform/audio/SdlMixerOutput.h"

#include <cstdlib>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

// SDL keeps its per-thread error text to the end of the process.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its C name, so it needs C linkage and a place outside the
    // unnamed namespace.
    return "leak:libSDL2-2.0.so\n";
}

namespace tether {
namespace {

// Runs against SDL's dummy audio driver: a device that consumes sound in
// real time without speakers, so no sound card is needed.
class SoundTest : public testing::EngineFixture {
  protected:
    SdlMixerOutput out;
    AudioClip drone, growl;

    SoundTest() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        fill(drone, "Audio/Drone", "audio/drone.ogg", 8);
        fill(growl, "Audio/MonsterGrowl", "audio/monster_growl.ogg", 1.6f);
    }

    ~SoundTest() override {
        // The engine belongs to the base class and outlives out, so it has to let go of the output
        // before that is closed and destroyed.
        setAudioOutput(engine, nullptr);
        out.close();
    }
    // length is given by hand and sets how long the source counts as playing, whatever the file
    // holds.
    static void fill(AudioClip& c, const char* name, const char* file, float length) {
        c.setAssetName(name);
        c.file = file;
        c.length = length;
    }
    AudioSource& source(const char* name, AudioClip& c) {
        auto& s = object(name).addComponent<AudioSource>();
        s.playOnAwake = false;
        s.clip = &c;
        return s;
    }
    int errors() const {
        int n = 0;
        for (auto& l : log.lines)
            n += l.level == LogLevel::Error;
        return n;
    }
};

TEST_F(SoundTest, SourcesAreHeardWithTheirLoopOneShotsStopAndVolume) {
    ASSERT_TRUE(out.open());
    setAudioOutput(engine, &out);
    auto& s = source("Speaker", drone);
    s.loop = true;
    s.volume = 0.5f;
    s.Play();              // voice 1
    s.PlayOneShot(&growl); // voice 2
    EXPECT_EQ(out.voicesPlaying(), 2);
    EXPECT_TRUE(out.isPlaying(1));
    EXPECT_NEAR(out.gainOf(1), 0.5f, 0.01f);

    s.volume = 0.25f;
    // The new volume is looked for after a frame, and it has to reach the one-shot's voice as well
    // as the clip's.
    stepFrames(1);
    EXPECT_NEAR(out.gainOf(1), 0.25f, 0.01f);
    EXPECT_NEAR(out.gainOf(2), 0.25f, 0.01f);

    s.Stop();
    EXPECT_EQ(out.voicesPlaying(), 0);
    EXPECT_FALSE(out.isPlaying(1));
    s.Play(); // read once, kept
    EXPECT_EQ(out.voicesPlaying(), 1);
    EXPECT_EQ(out.clipsLoaded(), 2);
    EXPECT_EQ(errors(), 0);

    // A clip ends on the sources' clock, whatever the device does.
    s.loop = false;
    // No frame has been stepped since the last Play, so 8 s is just the drone's length.
    stepSeconds(8);
    EXPECT_EQ(out.voicesPlaying(), 0);
}

TEST_F(SoundTest, AClipThatCannotBePlayedIsOneErrorThenSilence) {
    testing::TempDir content;
    // Only noise.ogg is written, so one case fails for want of a file and the other for its
    // contents.
    content.write("audio/noise.ogg", "not a sound");
    ::setenv("TETHER_CONTENT", content.path().c_str(), 1);
    struct Case {
        const char* file;
        const char* error;
    } cases[] = {
        {"audio/missing.ogg",
         "audio: clip \"Audio/Bad\": \"audio/missing.ogg\" cannot be read; it stays silent"},
        {"audio/noise.ogg", "audio: clip \"Audio/Bad\": \"audio/noise.ogg\" is not a WAV or Ogg "
                            "Vorbis file; it stays silent"},
    };
    ASSERT_TRUE(out.open());
    setAudioOutput(engine, &out);
    for (auto& c : cases) {
        log.lines.clear();
        AudioClip bad;
        fill(bad, "Audio/Bad", c.file, 0.5f);
        auto& a = source("A", bad);
        auto& b = source("B", bad);
        // Six attempts, from two sources and by both ways of playing, must leave a single error.
        for (int i = 0; i < 3; ++i) {
            a.Play();
            b.PlayOneShot(&bad);
            stepFrames(1);
        }
        EXPECT_TRUE(a.isPlaying()) << c.file; // its clock runs as headless
        // The second file has to be reported as well, although its clip carries the same asset
        // name as the first.
        ASSERT_EQ(errors(), 1) << c.file;
        EXPECT_EQ(log.lines[0].text, c.error);
        EXPECT_EQ(out.voicesPlaying(), 0) << c.file;
        setAudioOutput(engine, nullptr); // `bad` goes before the sources' plays
        engine.destroyImmediate(a.gameObject());
        engine.destroyImmediate(b.gameObject());
        setAudioOutput(engine, &out);
    }
    ::unsetenv("TETHER_CONTENT");
}

TEST_F(SoundTest, NoDeviceIsOneWarningThenSilentPlay) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    const std::string before = driver ? driver : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    EXPECT_FALSE(out.open());
    // A repeated failure to open must not add a second warning.
    EXPECT_FALSE(out.open());
    ::setenv("SDL_AUDIODRIVER", before.c_str(), 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
    // rfind at position 0 tests for a prefix; the reason inside the brackets is left open.
    EXPECT_EQ(log.lines[0].text.rfind("audio: no sound device (", 0), 0u) << log.lines[0].text;

    // A missing clip is the same one error as with a device.
    setAudioOutput(engine, &out);
    AudioClip gone;
    fill(gone, "Audio/Gone", "audio/no_such_clip.ogg", 0.5f);
    auto& s = source("Speaker", drone);
    // The three rounds take 30 frames or 0.6 s, well within the drone's 8 s, so the source still
    // counts as playing after them.
    for (int i = 0; i < 3; ++i) {
        s.Play();
        s.PlayOneShot(&gone);
        stepFrames(10);
    }
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(out.voicesPlaying(), 0);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1].text,
              "audio: clip \"Audio/Gone\": \"audio/no_such_clip.ogg\" cannot be read; it stays "
              "silent");
}

} // namespace
} // namespace tether
