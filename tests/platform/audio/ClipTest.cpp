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

    jt6test::LogCapture log_;
    std::unique_ptr<libQVAudio::PulsePlayer> player_;
};

void put32(Bytes& b, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

Bytes valid() { return jt6test::waveBytes(jt6test::sineTone(440, 0.1, 0.5)); }

// A chunk appended to a valid file, with the RIFF size grown to cover it.
Bytes withChunk(const char* id, const Bytes& body)
{
    Bytes b = valid();
    b.insert(b.end(), id, id + 4);
    b.resize(b.size() + 4);
    put32(b, b.size() - 4, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1)
        b.push_back(0);
    put32(b, 4, static_cast<uint32_t>(b.size() - 8));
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
    const Case cases[] = {
        {"48 kHz mono", jt6test::waveBytes(jt6test::sineTone(440, 0.5, 0.5)), {500, 48000, 1, 24000}},
        {"22050 Hz stereo", jt6test::waveBytes(stereo, 22050, 2), {500, 22050, 2, 11025}},
        {"length rounds to the nearest ms", jt6test::waveBytes(std::vector<int16_t>(1000)), {21, 48000, 1, 1000}},
        {"odd extra chunk after the data", withChunk("LIST", Bytes(5, 'x')), {100, 48000, 1, 4800}},
        {"bytes after the RIFF end", trailing, {100, 48000, 1, 4800}},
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
    EXPECT_TRUE(log_.errors.empty());
}

TEST_F(Clip, AnythingButACompleteWaveFileIsRefusedWithALoggedReason)
{
    struct Case {
        const char* what;
        std::function<Bytes()> make;
    };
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
             Bytes b = withChunk("LIST", {});
             b.resize(b.size() - 4);
             put32(b, 4, static_cast<uint32_t>(b.size() - 8));
             return b;
         }},
        {"no fmt chunk",
         [] {
             Bytes b = valid();
             std::memcpy(b.data() + 12, "junk", 4);
             return b;
         }},
        {"no data chunk",
         [] {
             Bytes b = valid();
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(open(valid()), 0);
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
    EXPECT_EQ(player_->OpenMemoryClip(true, true, bytes.data(), bytes.size(), ClipFormat::Wave), 0);
    EXPECT_EQ(player_->OpenMemoryClip(true, false, nullptr, 100, ClipFormat::Wave), 0);
    EXPECT_EQ(player_->StartPlayback(), 0);
    EXPECT_EQ(log_.errors.size(), 3u);

    ASSERT_NE(open(bytes), 0);
    EXPECT_NE(player_->CloseClip(), 0);
    ClipInfo info;
    EXPECT_EQ(player_->GetClipInfo(info), 0);
    EXPECT_EQ(player_->StartPlayback(), 0);
}
