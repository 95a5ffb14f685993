// Float WAVE files: samples beyond full scale (and NaN) reach the mix clamped.
#include "platform/audio/WaveDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void put(Bytes& b, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void tag(Bytes& b, const char* id) { b.insert(b.end(), id, id + 4); }

// A mono IEEE-float file at 48 kHz holding `samples` as floats or doubles.
Bytes floatWave(const std::vector<double>& samples, bool doubles)
{
    const int width = doubles ? 8 : 4;
    Bytes b;
    tag(b, "RIFF");
    put(b, 36 + samples.size() * width, 4);
    tag(b, "WAVE");
    tag(b, "fmt ");
    put(b, 16, 4);
    put(b, 3, 2); // IEEE float
    put(b, 1, 2);
    put(b, 48000, 4);
    put(b, 48000 * width, 4);
    put(b, width, 2);
    put(b, 8 * width, 2);
    tag(b, "data");
    put(b, samples.size() * width, 4);
    for (double s : samples) {
        uint64_t bits = 0;
        if (doubles) {
            std::memcpy(&bits, &s, 8);
        } else {
            const float f = static_cast<float>(s);
            std::memcpy(&bits, &f, 4);
        }
        put(b, bits, width);
    }
    return b;
}

} // namespace

TEST(WaveDecoder, FloatSamplesAreClampedToFullScaleAndNanIsSilence)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> samples{0.5, 2.0, -1e30, nan, -0.25, 1.0, -1.0};
    const std::vector<float> expected{0.5f, 1.0f, -1.0f, 0.0f, -0.25f, 1.0f, -1.0f};
    for (bool doubles : {false, true}) {
        SCOPED_TRACE(doubles ? "64-bit" : "32-bit");
        const Bytes bytes = floatWave(samples, doubles);
        libQVAudio::DecodedWave wave;
        std::string reason;
        ASSERT_TRUE(libQVAudio::DecodeWave(bytes.data(), bytes.size(), wave, reason)) << reason;
        ASSERT_EQ(wave.clip.Frames(), samples.size());
        std::vector<float> out(2 * samples.size());
        wave.clip.Render(0, samples.size(), 1.0f, 1.0f, out.data());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            EXPECT_EQ(out[2 * i], expected[i]) << "sample " << i;
            EXPECT_EQ(out[2 * i + 1], expected[i]) << "sample " << i;
        }
    }
}

// Found by fuzzing: a float file whose block alignment sends it to libsndfile,
// followed after its RIFF end by a chunk header of absurd sizes, on which
// libsndfile spun for minutes. The bytes after the RIFF end change nothing.
TEST(WaveDecoder, BytesAfterTheRiffEndAreNotDecoded)
{
    const char* hex = "5249464644000000574156454c4953540300000041424300666d74201000000003000100"
                      "80bb000000ee02000440200064617461140000000000003fca49710000ee0200666d7420"
                      "04402000646174616d7420524c49535449ffffffffffffffffffffffffffffffffffffff"
                      "fffffffff7ffffffffffffffffffffff5dffffffffffffffffffffffffffffff004b00ee"
                      "02";
    Bytes bytes;
    for (const char* p = hex; p[0] && p[1]; p += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(p, 2), nullptr, 16)));
    const Bytes riffOnly(bytes.begin(), bytes.begin() + 8 + 0x44);

    libQVAudio::DecodedWave whole;
    libQVAudio::DecodedWave cut;
    std::string wholeReason;
    std::string cutReason;
    const bool wholeOk = libQVAudio::DecodeWave(bytes.data(), bytes.size(), whole, wholeReason);
    const bool cutOk = libQVAudio::DecodeWave(riffOnly.data(), riffOnly.size(), cut, cutReason);
    EXPECT_EQ(wholeOk, cutOk);
    EXPECT_EQ(wholeReason, cutReason);
    EXPECT_EQ(whole.clip.Frames(), cut.clip.Frames());
}
