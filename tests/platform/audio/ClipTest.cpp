// Opening clips: what the player accepts, what it knows of an accepted clip,
// and that everything but a complete WAVE file is refused with a logged reason.
#include "platform/audio/PulsePlayer.h"
#include "tests/platform/audio/LogCapture.h"
#include "tests/platform/audio/WaveBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using libQVAudio::ClipFormat;
using libQVAudio::ClipInfo;
using Bytes = std::vector<unsigned char>;

namespace {

// Builds WAVE files in memory, opens them through a real PulsePlayer and checks its return values,
// the clip info it reports and the errors it logs. The helpers start from a small valid file and
// patch header bytes, so a case differs from an accepted file in a chosen spot. Calls answer
// nonzero for success and 0 for refusal. Each test gets a fresh player and log capture; within a
// test both are shared by all cases, so an open clip and logged errors carry over unless replaced
// or cleared.
class Clip : public ::testing::Test {
protected:
    void SetUp() override
    {
        player_ = std::make_unique<libQVAudio::PulsePlayer>();
        ASSERT_TRUE(player_);
    }
    int open(const Bytes& bytes)
    {
        return player_->OpenMemoryClip(true, false, bytes.data(), bytes.size(), ClipFormat::Wave);
    }

    // Declared before the player, so it is destroyed after it: errors logged while the player
    // shuts down still find a live log manager.
    jt6test::LogCapture log_;
    std::unique_ptr<libQVAudio::PulsePlayer> player_;
};

// Writes little-endian, the byte order of RIFF fields, over four bytes that must already exist.
void put32(Bytes& b, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// 0.1 s at 48 kHz mono is 4800 frames, or 9600 data bytes after a 44-byte header. The fixed
// offsets patched below rely on that layout.
Bytes valid() { return jt6test::waveBytes(jt6test::sineTone(440, 0.1, 0.5)); }

// A chunk appended to a valid file, with the RIFF size grown to cover it.
Bytes withChunk(const char* id, const Bytes& body)
{
    Bytes b = valid();
    b.insert(b.end(), id, id + 4);
    b.resize(b.size() + 4);
    put32(b, b.size() - 4, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks start on even offsets. The pad byte counts in the RIFF size but not in the
    // chunk's own: a 5-byte body says 5 and takes 6.
    if (body.size() & 1)
        b.push_back(0);
    put32(b, 4, static_cast<uint32_t>(b.size() - 8));
    return b;
}

// A file of `bytes` sample bytes with the format fields given, for encodings
// the test helpers do not write.
Bytes encoded(uint16_t tag, uint16_t bits, uint32_t rate, uint16_t channels, std::size_t bytes)
{
    // Rounds up to whole 16-bit samples so an odd byte count is covered; the resize then trims to
    // the exact length, and both size fields are set to match.
    Bytes b = jt6test::waveBytes(std::vector<int16_t>((bytes + 1) / 2, 0x1234));
    b.resize(44 + bytes);
    put32(b, 4, static_cast<uint32_t>(b.size() - 8));
    put32(b, 40, static_cast<uint32_t>(bytes));
    // Bytes per frame: 24-bit mono gives 3, 32-bit stereo gives 8, and fewer than 8 bits still
    // count as one byte per channel.
    const uint16_t align = static_cast<uint16_t>(channels * std::max(1, bits / 8));
    const uint16_t fields[] = {tag, channels};
    // Puts the tag at offset 20 and the channel count at 22, low byte first; the comma makes both
    // stores one loop body.
    for (int i = 0; i < 2; ++i)
        b[20 + 2 * i] = static_cast<unsigned char>(fields[i]),
                   b[21 + 2 * i] = static_cast<unsigned char>(fields[i] >> 8);
    put32(b, 24, rate);
    put32(b, 28, rate * align);
    b[32] = static_cast<unsigned char>(align), b[33] = 0;
    b[34] = static_cast<unsigned char>(bits), b[35] = 0;
    return b;
}

} // namespace

TEST_F(Clip, AcceptedClipsReportTheirOwnFormatAndLength)
{
    struct Case {
        const char* what;
        Bytes bytes;
        ClipInfo expected;
    };
    const std::vector<int16_t> stereo(2 * 11025, 1000); // 0.5 s at 22050 Hz
    Bytes trailing = valid();
    trailing.insert(trailing.end(), {1, 2, 3});
    // Expected values are milliseconds, rate, channels and frames, in the file's own rate. 1000
    // frames at 48 kHz last 20.83 ms, hence 21; 3 * 4410 bytes of 24-bit mono are 4410 frames.
    const Case cases[] = {
        {"48 kHz mono", jt6test::waveBytes(jt6test::sineTone(440, 0.5, 0.5)), {500, 48000, 1, 24000}},
        {"22050 Hz stereo", jt6test::waveBytes(stereo, 22050, 2), {500, 22050, 2, 11025}},
        {"length rounds to the nearest ms", jt6test::waveBytes(std::vector<int16_t>(1000)), {21, 48000, 1, 1000}},
        {"odd extra chunk after the data", withChunk("LIST", Bytes(5, 'x')), {100, 48000, 1, 4800}},
        {"bytes after the RIFF end", trailing, {100, 48000, 1, 4800}},
        {"24-bit PCM at 44.1 kHz", encoded(1, 24, 44100, 1, 3 * 4410), {100, 44100, 1, 4410}},
        {"32-bit float stereo", encoded(3, 32, 48000, 2, 8 * 4800), {100, 48000, 2, 4800}},
        {"mu-law, read by libsndfile", encoded(7, 8, 8000, 1, 800), {100, 8000, 1, 800}},
        {"a 1 Hz header: ten frames last ten seconds", encoded(1, 16, 1, 1, 20), {10000, 1, 1, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(open(c.bytes), 0);
        ClipInfo info;
        ASSERT_NE(player_->GetClipInfo(info), 0);
        EXPECT_EQ(info.lengthMs, c.expected.lengthMs);
        EXPECT_EQ(info.sampleRate, c.expected.sampleRate);
        EXPECT_EQ(info.channels, c.expected.channels);
        EXPECT_EQ(info.frames, c.expected.frames);
    }
    // Checked once after the loop, so an error logged by any accepted case fails the test.
    EXPECT_TRUE(log_.errors.empty());
}

TEST_F(Clip, AnythingButACompleteWaveFileIsRefusedWithALoggedReason)
{
    struct Case {
        const char* what;
        std::function<Bytes()> make;
    };
    // Where a case cuts or extends the file, the RIFF size is corrected if the size itself is not
    // the point. The limits work out as 1000 frames at 1 Hz and 8000 at 8 Hz, both 1000 s against
    // 900 allowed, and 5 frames at 16694144 Hz, about 0.014 of a frame at 48 kHz.
    const Case cases[] = {
        {"empty", [] { return Bytes{}; }},
        {"shorter than the RIFF header",
         [] {
             Bytes b = valid();
             b.resize(10);
             return b;
         }},
        {"not RIFF",
         [] {
             Bytes b = valid();
             std::memcpy(b.data(), "RIFX", 4);
             return b;
         }},
        {"RIFF but not WAVE",
         [] {
             Bytes b = valid();
             std::memcpy(b.data() + 8, "AVI ", 4);
             return b;
         }},
        {"truncated data",
         [] {
             Bytes b = valid();
             b.resize(b.size() - 100);
             return b;
         }},
        {"data chunk longer than the RIFF",
         [] {
             Bytes b = valid();
             put32(b, 40, 1 << 20);
             return b;
         }},
        {"cut inside a chunk header",
         [] {
             // An empty chunk adds only its 8-byte header; dropping 4 leaves the id without a
             // size.
             Bytes b = withChunk("LIST", {});
             b.resize(b.size() - 4);
             put32(b, 4, static_cast<uint32_t>(b.size() - 8));
             return b;
         }},
        {"no fmt chunk",
         [] {
             Bytes b = valid();
             // Only the id changes, so the chunk's size still leads to the data chunk.
             std::memcpy(b.data() + 12, "junk", 4);
             return b;
         }},
        {"no data chunk",
         [] {
             Bytes b = valid();
             // Leaves the 12-byte RIFF header and the 24-byte fmt chunk, 36 bytes, so the RIFF
             // size is 28.
             b.resize(44 - 8);
             put32(b, 4, 28);
             return b;
         }},
        {"no samples", [] { return jt6test::waveBytes({}); }},
        {"unknown sample encoding",
         [] {
             Bytes b = valid();
             b[20] = 0x34;
             b[21] = 0x12;
             return b;
         }},
        {"zero channels",
         [] {
             Bytes b = valid();
             b[22] = 0;
             return b;
         }},
        {"longer than 15 minutes once at 48 kHz", [] { return encoded(1, 16, 1, 1, 2 * 1000); }},
        {"mu-law longer than 15 minutes once at 48 kHz", [] { return encoded(7, 8, 8, 1, 8000); }},
        {"shorter than one frame once at 48 kHz", [] { return encoded(3, 32, 16694144, 1, 4 * 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good clip is opened first so that the info check at the end can show the refusal
        // closed it.
        ASSERT_NE(open(valid()), 0);
        // Leaves only what the refused open logs, which must be exactly one entry.
        log_.errors.clear();
        const Bytes bytes = c.make();
        EXPECT_EQ(open(bytes), 0);
        ASSERT_EQ(log_.errors.size(), 1u);
        EXPECT_NE(log_.errors[0].find("refused"), std::string::npos) << log_.errors[0];
        ClipInfo info;
        EXPECT_EQ(player_->GetClipInfo(info), 0) << "the clip open before a refused one stays open";
    }
}

TEST_F(Clip, RefusesGrowingBuffersMissingBytesAndStartsWithoutAClip)
{
    const Bytes bytes = valid();
    // The second argument set to true is what gets these otherwise valid bytes refused.
    EXPECT_EQ(player_->OpenMemoryClip(true, true, bytes.data(), bytes.size(), ClipFormat::Wave), 0);
    EXPECT_EQ(player_->OpenMemoryClip(true, false, nullptr, 100, ClipFormat::Wave), 0);
    EXPECT_EQ(player_->StartPlayback(), 0);
    // One error for each of the three failed calls above; the failures after the close are not
    // counted.
    EXPECT_EQ(log_.errors.size(), 3u);

    ASSERT_NE(open(bytes), 0);
    EXPECT_NE(player_->CloseClip(), 0);
    ClipInfo info;
    EXPECT_EQ(player_->GetClipInfo(info), 0);
    EXPECT_EQ(player_->StartPlayback(), 0);
}
