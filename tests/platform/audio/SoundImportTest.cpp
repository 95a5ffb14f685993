// Importing the user's own sound files: every format libsndfile reads comes
// out as a 48 kHz mono 16-bit WAVE at the built-in clips' loudness with its
// peaks under -1 dBFS, and matches what sox decodes from the same file; bad
// files are refused with the right reason. Fitting a clip to the device's
// transfer limit cuts it with a fade and a header that tells the truth.
#include "platform/audio/SoundImport.h"
#include "platform/audio/LoudnessMeter.h"
#include "platform/audio/WaveDecoder.h"
#include "tests/platform/audio/LogCapture.h"
#include "tests/platform/audio/WaveBytes.h"
#include "tests/platform/os/TempFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ClipMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numeric>

namespace {

using libQVAudio::FitWaveToSize;
using libQVAudio::ImportError;
using libQVAudio::ImportSoundFile;

uint32_t le32(const std::vector<std::uint8_t>& w, std::size_t at)
{
    return uint32_t(w[at]) | uint32_t(w[at + 1]) << 8 | uint32_t(w[at + 2]) << 16 | uint32_t(w[at + 3]) << 24;
}

uint16_t le16(const std::vector<std::uint8_t>& w, std::size_t at) { return uint16_t(w[at] | w[at + 1] << 8); }

// The file is one canonical 16-bit PCM WAVE whose sizes add up to its length.
void ExpectCanonicalWave(const std::vector<std::uint8_t>& w, uint32_t rate, uint16_t channels)
{
    ASSERT_GE(w.size(), 44u);
    EXPECT_EQ(std::memcmp(w.data(), "RIFF", 4), 0);
    EXPECT_EQ(le32(w, 4), w.size() - 8);
    EXPECT_EQ(std::memcmp(w.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(le32(w, 16), 16u);
    EXPECT_EQ(le16(w, 20), 1u); // PCM
    EXPECT_EQ(le16(w, 22), channels);
    EXPECT_EQ(le32(w, 24), rate);
    EXPECT_EQ(le32(w, 28), rate * channels * 2);
    EXPECT_EQ(le16(w, 32), channels * 2);
    EXPECT_EQ(le16(w, 34), 16u);
    EXPECT_EQ(std::memcmp(w.data() + 36, "data", 4), 0);
    EXPECT_EQ(le32(w, 40), w.size() - 44);
    EXPECT_EQ((w.size() - 44) % (channels * 2u), 0u);
}

std::vector<float> ToFloat(const std::vector<int16_t>& samples)
{
    std::vector<float> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](int16_t s) { return s / 32768.0f; });
    return out;
}

// The best normalised correlation of `a` with `b` shifted by up to `maxLag`
// samples either way.
double BestCorrelation(const std::vector<float>& a, const std::vector<float>& b, int maxLag)
{
    double best = -1;
    for (int lag = -maxLag; lag <= maxLag; lag += 1) {
        double ab = 0, aa = 0, bb = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const long j = long(i) + lag;
            if (j < 0 || j >= long(b.size()))
                continue;
            ab += double(a[i]) * b[j];
            aa += double(a[i]) * a[i];
            bb += double(b[j]) * b[j];
        }
        if (aa > 0 && bb > 0)
            best = std::max(best, ab / std::sqrt(aa * bb));
    }
    return best;
}

class SoundImportTest : public ::testing::Test {
protected:
    // Runs sox with `args`; the test fails when sox does.
    void Sox(std::vector<std::string> args)
    {
        args.insert(args.begin(), "sox");
        int code = -1;
        jt6test::runCommand(args, &code);
        ASSERT_EQ(code, 0) << "sox failed: " << args[1];
    }

    // What sox itself decodes from `path`: mono at 48 kHz, as floats.
    std::vector<float> SoxDecode(const std::string& path)
    {
        const std::string raw = folder.Str("reference.f32");
        Sox({"-V1", path, "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1", "-r", "48000", raw});
        std::ifstream in(raw, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<float> samples(bytes.size() / 4);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
        return samples;
    }

    std::string WriteFile(const char* name, const std::vector<unsigned char>& bytes)
    {
        const std::string path = folder.Str(name);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    // Checks the level of an imported sound: its loudness is the built-in
    // clips' and its peaks (sample and true) stay at or below -1 dBFS.
    void ExpectLevelled(const libQVAudio::ImportedSound& sound)
    {
        const std::vector<int16_t> samples = jt6test::WaveSamples(sound.wave);
        ASSERT_FALSE(samples.empty());
        libQVAudio::LoudnessLevel level;
        std::string reason;
        ASSERT_TRUE(libQVAudio::MeasureLoudness(ToFloat(samples), 48000, libQVAudio::TruePeak::Measure, level, reason))
            << reason;
        EXPECT_NEAR(level.lufs, libQVAudio::kImportLoudnessLufs, 1.0);
        EXPECT_LE(level.truePeakDbfs, -1.0);
        const int peak = std::transform_reduce(
            samples.begin(), samples.end(), 0, [](int a, int b) { return std::max(a, b); },
            [](int16_t s) { return std::abs(int(s)); });
        EXPECT_LE(20 * std::log10(peak / 32768.0), -1.0);
    }

    jt6test::TempFolder folder;
};

struct FormatCase {
    const char* name;
    std::vector<std::string> soxOptions; // before the output file
    double minCorrelation;
    int maxLag; // samples: lossy decoders differ in the delay they leave at the start
};

class SoundImportFormatTest : public SoundImportTest, public ::testing::WithParamInterface<FormatCase> {};

// A 3 s stereo sweep (44.1 kHz unless the case says otherwise), its channels
// different, written in the case's format, imports as one channel at 48 kHz
// that matches sox's decode.
TEST_P(SoundImportFormatTest, DecodesMixesResamplesAndLevels)
{
    const FormatCase& c = GetParam();
    const std::string path = folder.Str(c.name);
    std::vector<std::string> args = {"-n", "-r", "44100", "-c", "2"};
    args.insert(args.end(), c.soxOptions.begin(), c.soxOptions.end());
    args.insert(args.end(), {path, "synth", "3", "sine", "200-2000", "sine", "700-3500", "vol", "0.25"});
    ASSERT_NO_FATAL_FAILURE(Sox(args));

    std::vector<double> reported;
    const libQVAudio::ImportedSound sound = ImportSoundFile(path, [&](double p) {
        reported.push_back(p);
        return true;
    });
    ASSERT_EQ(sound.error, ImportError::None) << sound.detail;
    ASSERT_NO_FATAL_FAILURE(ExpectCanonicalWave(sound.wave, 48000, 1));
    // The player takes the stored clip as it is, without converting it.
    libQVAudio::DecodedWave playable;
    std::string reason;
    EXPECT_TRUE(libQVAudio::DecodeWave(sound.wave.data(), sound.wave.size(), playable, reason)) << reason;
    EXPECT_TRUE(playable.inPlace);
    EXPECT_NEAR(sound.seconds, 3.0, 0.06);
    EXPECT_DOUBLE_EQ(sound.seconds, (sound.wave.size() - 44) / 2 / 48000.0);
    ExpectLevelled(sound);
    EXPECT_GT(BestCorrelation(ToFloat(jt6test::WaveSamples(sound.wave)), SoxDecode(path), c.maxLag), c.minCorrelation);
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_GE(reported.front(), 0.0);
    EXPECT_EQ(reported.back(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundImportFormatTest,
                         ::testing::Values(FormatCase{"stereo44k.wav", {"-b", "16"}, 0.999, 1},
                                           FormatCase{"sweep.flac", {"-b", "16"}, 0.999, 1},
                                           FormatCase{"96k24bit.aiff", {"-r", "96000", "-b", "24"}, 0.999, 1},
                                           FormatCase{"sweep.ogg", {"-C", "6"}, 0.98, 1200},
                                           FormatCase{"sweep.mp3", {"-C", "192"}, 0.98, 1200}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// A quiet sound with sharp clicks needs far more gain than its clicks can
// take: the limiter holds the clicks under the ceiling, without clipping their
// shape, and the body still reaches the target loudness.
TEST_F(SoundImportTest, LimitsPeaksOfAQuietSoundWithClicks)
{
    constexpr int16_t kClick[] = {24000, -12000, 6000, -3000};
    std::vector<int16_t> samples = jt6test::sineTone(330, 4.0, 0.05);
    std::vector<std::size_t> clicks;
    for (std::size_t at = 12000; at + 4 < samples.size(); at += 24000) {
        std::copy(std::begin(kClick), std::end(kClick), samples.begin() + at);
        clicks.push_back(at);
    }
    const libQVAudio::ImportedSound sound = ImportSoundFile(WriteFile("clicks.wav", jt6test::waveBytes(samples)));
    ASSERT_EQ(sound.error, ImportError::None) << sound.detail;
    ExpectLevelled(sound);
    const std::vector<int16_t> out = jt6test::WaveSamples(sound.wave);
    ASSERT_EQ(out.size(), samples.size());
    for (const std::size_t at : clicks) {
        EXPECT_NEAR(double(out[at]) / -out[at + 1], 2.0, 0.2) << at;
        EXPECT_NEAR(double(out[at + 1]) / -out[at + 2], 2.0, 0.2) << at;
    }
}

struct RefusalCase {
    const char* name;
    ImportError error;
};

class SoundImportRefusalTest : public SoundImportTest, public ::testing::WithParamInterface<RefusalCase> {
protected:
    // Makes the file the case names in the folder and returns its path.
    std::string MakeCase(const std::string& name)
    {
        if (name == "text.mp3")
            return WriteFile("text.mp3", {'I', 'D', ' ', 'l', 'i', 's', 't', '\n', 'n', 'o', 't', ' ', 'a', 'u', 'd',
                                          'i', 'o', '\n'});
        if (name == "empty.wav")
            return WriteFile("empty.wav", {});
        if (name == "header-only.wav")
            return WriteFile("header-only.wav", jt6test::waveBytes({}));
        const std::string path = folder.Str(name.c_str());
        if (name == "silent.flac")
            Sox({"-n", "-r", "44100", "-c", "2", path, "trim", "0", "2"});
        if (name == "eleven-minutes.wav")
            Sox({"-n", "-r", "8000", "-c", "1", path, "trim", "0", "660"});
        if (name == "folder")
            std::filesystem::create_directory(path);
        return path;
    }
};

// Nothing is made of a refused file, the reason names the file and goes to
// the log, and a file too long is refused from its header, before decoding.
TEST_P(SoundImportRefusalTest, RefusesWithTheReason)
{
    const std::string path = MakeCase(GetParam().name);
    ASSERT_FALSE(HasFatalFailure());
    jt6test::LogCapture log;
    int progressCalls = 0;
    const libQVAudio::ImportedSound sound = ImportSoundFile(path, [&](double) { return ++progressCalls > 0; });
    EXPECT_EQ(sound.error, GetParam().error) << sound.detail;
    EXPECT_TRUE(sound.wave.empty());
    EXPECT_NE(sound.detail.find(path), std::string::npos) << sound.detail;
    EXPECT_EQ(log.errors.size(), 1u);
    if (GetParam().error == ImportError::TooLong) {
        EXPECT_EQ(progressCalls, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SoundImportRefusalTest,
                         ::testing::Values(RefusalCase{"text.mp3", ImportError::Unreadable},
                                           RefusalCase{"missing.wav", ImportError::Unreadable},
                                           RefusalCase{"folder", ImportError::Unreadable},
                                           RefusalCase{"empty.wav", ImportError::NoAudio},
                                           RefusalCase{"header-only.wav", ImportError::NoAudio},
                                           RefusalCase{"silent.flac", ImportError::NoAudio},
                                           RefusalCase{"eleven-minutes.wav", ImportError::TooLong}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
                             return name;
                         });

TEST_F(SoundImportTest, StopsWhenTheCallerCancels)
{
    const std::string path = folder.Str("long.flac");
    ASSERT_NO_FATAL_FAILURE(Sox({"-n", "-r", "48000", "-c", "1", path, "synth", "20", "sine", "440"}));
    double last = 0;
    const libQVAudio::ImportedSound sound = ImportSoundFile(path, [&](double p) {
        last = p;
        return p < 0.3;
    });
    EXPECT_EQ(sound.error, ImportError::Cancelled);
    EXPECT_TRUE(sound.wave.empty());
    EXPECT_LT(last, 0.5);
}

// 30 s at 48 kHz is 2.88 MB: cut to the transfer limit, ending in a fade.
TEST(FitWaveToSizeTest, CutsALongClipWithAFadeAndATrueHeader)
{
    const std::vector<int16_t> tone = jt6test::sineTone(500, 30.0, 0.5);
    const std::vector<unsigned char> wave = jt6test::waveBytes(tone);
    const auto fitted = FitWaveToSize(wave, 1'400'000);
    ASSERT_TRUE(fitted);
    EXPECT_TRUE(fitted->shortened);
    EXPECT_LE(fitted->wave.size(), 1'400'000u);
    EXPECT_GT(fitted->wave.size(), 1'400'000u - 2);
    ASSERT_NO_FATAL_FAILURE(ExpectCanonicalWave(fitted->wave, 48000, 1));
    const std::vector<int16_t> cut = jt6test::WaveSamples(fitted->wave);
    EXPECT_DOUBLE_EQ(fitted->seconds, cut.size() / 48000.0);
    EXPECT_NEAR(fitted->seconds, 14.58, 0.01);

    const std::size_t fade = 48000 * 30 / 1000;
    ASSERT_GT(cut.size(), fade);
    const std::size_t fadeAt = cut.size() - fade;
    EXPECT_TRUE(std::equal(cut.begin(), cut.begin() + fadeAt, tone.begin()));
    // Through the fade every sample lies under a line that falls from the
    // tone's amplitude to nothing, and its last millisecond is near silence.
    for (std::size_t k = 0; k < fade; ++k)
        ASSERT_LE(std::abs(cut[fadeAt + k]), 0.5 * 32767 * double(fade - k) / fade + 1) << k;
    EXPECT_EQ(cut.back(), 0);
    const int loudBeforeFade =
        std::abs(*std::max_element(cut.begin() + fadeAt - 480, cut.begin() + fadeAt,
                                   [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }));
    EXPECT_GT(loudBeforeFade, 16000);
}

TEST(FitWaveToSizeTest, CutsStereoOnAWholeFrame)
{
    const std::vector<unsigned char> wave = jt6test::waveBytes(jt6test::sineTone(500, 2.0, 0.5), 48000, 2);
    const auto fitted = FitWaveToSize(wave, 100'003);
    ASSERT_TRUE(fitted);
    EXPECT_LE(fitted->wave.size(), 100'003u);
    ASSERT_NO_FATAL_FAILURE(ExpectCanonicalWave(fitted->wave, 48000, 2));
    EXPECT_DOUBLE_EQ(fitted->seconds, (fitted->wave.size() - 44) / 4 / 48000.0);
}

TEST(FitWaveToSizeTest, KeepsAClipThatFitsAsItIs)
{
    std::vector<unsigned char> wave = jt6test::waveBytes(jt6test::sineTone(500, 1.0, 0.5));
    // A trailing chunk the fitting leaves alone.
    wave.insert(wave.end(), {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'});
    wave[4] = static_cast<unsigned char>(wave.size() - 8);
    wave[5] = static_cast<unsigned char>((wave.size() - 8) >> 8);
    wave[6] = static_cast<unsigned char>((wave.size() - 8) >> 16);
    const auto fitted = FitWaveToSize(wave, wave.size());
    ASSERT_TRUE(fitted);
    EXPECT_FALSE(fitted->shortened);
    EXPECT_EQ(fitted->wave, std::vector<std::uint8_t>(wave.begin(), wave.end()));
    EXPECT_DOUBLE_EQ(fitted->seconds, 1.0);
}

TEST(FitWaveToSizeTest, RefusesWhatIsNotA16BitPcmWave)
{
    const std::vector<unsigned char> good = jt6test::waveBytes(jt6test::sineTone(500, 0.1, 0.5));
    std::vector<unsigned char> eightBit = good;
    eightBit[34] = 8;
    std::vector<unsigned char> floating = good;
    floating[20] = 3;
    std::vector<unsigned char> truncated(good.begin(), good.end() - 100);
    const std::vector<unsigned char> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'};
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::size_t maxBytes;
    };
    for (const Case& c : {Case{"text", text, 1000}, Case{"8-bit", eightBit, 1000}, Case{"float", floating, 1000},
                          Case{"truncated data", truncated, 1000}, Case{"empty", {}, 1000},
                          Case{"no frames", jt6test::waveBytes({}), 1000}, Case{"no room for a frame", good, 45}}) {
        jt6test::LogCapture log;
        EXPECT_FALSE(FitWaveToSize(c.bytes, c.maxBytes)) << c.what;
        EXPECT_EQ(log.errors.size(), 1u) << c.what;
    }
}

} // namespace
