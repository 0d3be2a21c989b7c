/*
 * Tests the reader that takes length, rate and channel count from WAV and Ogg Vorbis files, or
 * gives the reason it refuses one. WAV input is built byte by byte, so that a case can bend a
 * single part of it, while playable Ogg input comes from shipped clips. Refusals are compared word
 * for word, so a message reworded in the reader has to be changed here too.
 */
#include "platform/audio/ClipFile.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace tether {
namespace {

using testing::TempDir;

// Puts the lowest byte first, the order RIFF files use for numbers: le(3, 4) gives 03 00 00 00.
std::string le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}

// A PCM WAV file of `frames` silent frames; `junkFirst` puts a chunk before
// the format, `dataSize` overrides the size written for the samples.
std::string wav(int rate, int channels, uint32_t frames, bool junkFirst = false,
                int64_t dataSize = -1) {
    // Bytes in one frame: two for each channel's 16-bit sample, so 4 in stereo.
    const uint32_t block = 2u * static_cast<uint32_t>(channels);
    const std::string samples(frames * block, '\0');
    std::string body = "WAVE";
    // The pad byte is not counted in the chunk's size: a reader that skips 3 bytes here instead of
    // 4 misses the format chunk.
    if (junkFirst) body += "LIST" + le(3, 4) + "abc" + std::string(1, '\0'); // odd size, padded
    body += "fmt " + le(16, 4) + le(1, 2) + le(static_cast<uint32_t>(channels), 2) +
            le(static_cast<uint32_t>(rate), 4) + le(static_cast<uint32_t>(rate) * block, 4) +
            le(block, 2) + le(16, 2);
    // dataSize has 64 bits so that -1 can mean no override while 0xffffffff remains a size to
    // write. The RIFF size below follows the real body either way.
    body += "data" +
            le(dataSize < 0 ? static_cast<uint32_t>(samples.size()) : uint32_t(dataSize), 4) +
            samples;
    return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

TEST(ClipFile, ReadsTheLengthOfWavFiles) {
    TempDir dir;
    // The expected seconds are frames over rate, such as 11025 / 22050 = 0.5.
    struct Case {
        const char* name;
        std::string bytes;
        double seconds;
        int channels;
    } cases[] = {
        {"mono", wav(22050, 1, 11025), 0.5, 1},
        {"stereo", wav(44100, 2, 44100), 1.0, 2},
        {"chunk before the format", wav(8000, 1, 2000, true), 0.25, 1},
        // A writer that never filled in the size: the samples the file holds.
        {"size left at its maximum", wav(8000, 1, 4000, false, 0xffffffff), 0.5, 1},
    };
    for (auto& c : cases) {
        ClipFileInfo info;
        std::string error;
        ASSERT_TRUE(readClipFileInfo(dir.write("a.wav", c.bytes), info, error))
            << c.name << ": " << error;
        EXPECT_NEAR(info.seconds, c.seconds, 1e-9) << c.name;
        EXPECT_EQ(info.channels, c.channels) << c.name;
    }
}

TEST(ClipFile, ReadsTheLengthOfAShippedOggClip) {
    ClipFileInfo info;
    std::string error;
    ASSERT_TRUE(
        readClipFileInfo(TETHER_SOURCE_DIR "/content/audio/elevator_arrive.ogg", info, error))
        << error;
    EXPECT_NEAR(info.seconds, 1.2, 1e-3);
    EXPECT_EQ(info.rate, 22050);
    EXPECT_EQ(info.channels, 1);
}

TEST(ClipFile, RefusesWhatItCannotPlay) {
    TempDir dir;
    std::string compressed = wav(8000, 1, 100);
    // The format tag starts at byte 20, after 12 bytes of file header and 8 of chunk header.
    compressed[20] = 2; // ADPCM
    std::string ogg = "OggS" + std::string(40, '\0');
    // The WAV cut to 36 bytes ends after the 12-byte header and the 24-byte format chunk, so it
    // has no data chunk at all.
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "is not a WAV or Ogg Vorbis file"},
        {"text", "not a sound at all", "is not a WAV or Ogg Vorbis file"},
        {"compressed WAV", compressed,
         "is a WAV file with compressed samples (only PCM is played)"},
        {"WAV without samples", wav(8000, 1, 0).substr(0, 36), "is a WAV file without samples"},
        {"Ogg without Vorbis", ogg, "is an Ogg file without Vorbis sound"},
    };
    for (auto& c : cases) {
        ClipFileInfo info;
        std::string error;
        EXPECT_FALSE(readClipFileInfo(dir.write("a.bin", c.bytes), info, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    ClipFileInfo info;
    std::string error;
    EXPECT_FALSE(readClipFileInfo((dir.path() / "missing.ogg").string(), info, error));
    EXPECT_EQ(error, "cannot be read");
}

TEST(ClipFile, ATruncatedOggClipIsRefusedOrShorterNeverACrash) {
    TempDir dir;
    std::ifstream in(TETHER_SOURCE_DIR "/content/audio/drone.ogg", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open would leave whole empty and the cuts below without meaning.
    ASSERT_GT(whole.size(), 1000u);
    // A cut clip may be read or refused, but a length has to stay under the whole clip's 8 s and a
    // refusal has to give a reason.
    for (size_t keep : {size_t(5), size_t(30), size_t(60), whole.size() / 2, whole.size() - 1}) {
        ClipFileInfo info;
        std::string error;
        if (readClipFileInfo(dir.write("cut.ogg", whole.substr(0, keep)), info, error))
            EXPECT_LT(info.seconds, 8.0) << keep;
        else
            EXPECT_FALSE(error.empty()) << keep;
    }
}

} // namespace
} // namespace tether
