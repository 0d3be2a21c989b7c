/*
 * Works out a sound file's length, channels and rate from its container structure.
 * readClipFileInfo() loads the whole file into memory and picks a parser by its leading bytes. The
 * WAV parser walks the chunks forward to the samples, while the Ogg parser reads the first page
 * and then searches backwards for the last complete one. Both check offsets against the buffer
 * before reading, as the little-endian helpers do not.
 */
#include "platform/audio/ClipFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace tether {

namespace {

using Bytes = std::vector<unsigned char>;

// Widened before shifting, since a top byte of 0x80 or more shifted by 24 would not fit a signed
// int.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
int64_t le64(const unsigned char* p) {
    return static_cast<int64_t>(uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32);
}

bool readWav(const Bytes& b, ClipFileInfo& info, std::string& error) {
    uint16_t blockAlign = 0;
    bool haveFormat = false;
    // Chunks begin after the 12 bytes of "RIFF", the total size and "WAVE".
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const unsigned char* chunk = b.data() + at;
        const size_t size = le32(chunk + 4);
        const size_t body = at + 8;
        const size_t available = b.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && available >= 16) {
            const uint16_t format = le16(b.data() + body);
            // 1 is integer PCM, 3 float PCM, 0xFFFE the extensible form of either.
            if (format != 1 && format != 3 && format != 0xFFFE) {
                error = "is a WAV file with compressed samples (only PCM is played)";
                return false;
            }
            info.channels = le16(b.data() + body + 2);
            info.rate = static_cast<int>(le32(b.data() + body + 4));
            blockAlign = le16(b.data() + body + 12);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format chunk has to come before the samples. A rate too large for int turns
            // negative and is refused here too.
            if (!haveFormat || blockAlign == 0 || info.rate <= 0 || info.channels <= 0) {
                error = "is a WAV file without a usable format before its samples";
                return false;
            }
            // A writer that never came back to fill in the size leaves it
            // too large: the samples are what the file holds.
            const size_t bytes = size < available ? size : available;
            // Whole sample frames only: 176400 bytes at 4 bytes a frame are 44100 frames, 1 s at
            // 44100 Hz.
            info.seconds = static_cast<double>(bytes / blockAlign) / info.rate;
            return true;
        }
        // Chunks are padded to an even size: a chunk of 5 bytes takes 6.
        at = body + size + (size & 1);
    }
    error = "is a WAV file without samples";
    return false;
}

bool readOgg(const Bytes& b, ClipFileInfo& info, std::string& error) {
    // The first page holds the Vorbis identification header.
    const size_t segments = b.size() > 27 ? b[26] : 0;
    // A page header is 27 bytes plus one length byte per segment, so with one segment the packet
    // starts at byte 28. The 16 bytes required after that reach the end of the sample rate.
    const size_t packet = 27 + segments;
    if (segments == 0 || b.size() < packet + 16 || b[packet] != 1 ||
        std::memcmp(b.data() + packet + 1, "vorbis", 6) != 0) {
        error = "is an Ogg file without Vorbis sound";
        return false;
    }
    info.channels = b[packet + 11];
    info.rate = static_cast<int>(le32(b.data() + packet + 12));
    if (info.channels <= 0 || info.rate <= 0) {
        error = "is an Ogg Vorbis file with no channels or no sample rate";
        return false;
    }
    // The last whole page that ends a packet gives the position of the last
    // sample; a page cut short by a broken copy does not count.
    for (size_t at = b.size() >= 27 ? b.size() - 27 : 0; at > 0; --at) {
        if (std::memcmp(b.data() + at, "OggS", 4) != 0 || b[at + 4] != 0) continue;
        const size_t count = b[at + 26];
        if (at + 27 + count > b.size()) continue;
        size_t pageEnd = at + 27 + count;
        // The segment lengths add up to the page's body, which shows whether the page was cut off.
        for (size_t i = 0; i < count; ++i)
            pageEnd += b[at + 27 + i];
        const int64_t granule = le64(b.data() + at + 6);
        // A position of -1 marks a page on which no packet ends, so the search goes on to an
        // earlier page.
        if (pageEnd > b.size() || granule < 0) continue;
        // A position of 96000 at 48000 Hz gives 2 s.
        info.seconds = static_cast<double>(granule) / info.rate;
        return true;
    }
    error = "is an Ogg Vorbis file without a complete page of sound";
    return false;
}

} // namespace

bool readClipFileInfo(const std::string& path, ClipFileInfo& info, std::string& error) {
    // Use `info` only when the result is true: a parser that fails later may already have set
    // channels and rate.
    info = {};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg() gives -1 on failure. The upper limit bounds the buffer allocated below.
    if (size < 0 || size > (std::streamoff(256) << 20)) {
        error = "cannot be read (or is larger than 256 MB)";
        return false;
    }
    in.seekg(0);
    Bytes b(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(b.data()), size)) {
        error = "cannot be read";
        return false;
    }
    // RIFF also wraps other kinds of file, so the form type at byte 8 is compared as well.
    if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
        std::memcmp(b.data() + 8, "WAVE", 4) == 0)
        return readWav(b, info, error);
    if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0) return readOgg(b, info, error);
    error = "is not a WAV or Ogg Vorbis file";
    return false;
}

} // namespace tether
