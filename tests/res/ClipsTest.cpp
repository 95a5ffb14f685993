// The 61 embedded sound clips: names, WAVE format, lengths and levels, and a
// few measurements that show a clip sounds like what its button says.

#include "ClipsPack.h"
#include "platform/core/ResourcePack.h"
#include "tools/clipgen/Loudness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kClipNames[] = {
    "ZCR_CCYX", "ZCR_GG1", "ZCR_GG2", "ZCR_HHJJ", "ZCR_HHZS", "ZCR_MMD",  "ZCR_XHX", "ZCR_XEDX", "ZCR_QWZS",
    "MC_FQ",    "MC_HKYY", "MC_JQSS", "MC_JHC",   "MC_JZQF",  "MC_JCHX",  "MC_MD",   "MC_LD",    "MC_QZYX",
    "MC_YXJS",  "GX_BXS",  "GX_DLAM", "GX_GGS",   "GX_GX1",   "GX_GX2",   "GX_GXGJ", "GX_HJ",    "GX_JX",
    "GX_JD",    "GX_JS",   "GX_LJS",  "GX_MJXD",  "GX_NJS",   "GX_NIUJS", "GX_SYC",  "GX_ZJS",   "RL_DBG",
    "RL_DEG",   "RL_DHL",  "RL_DRQS", "RL_DSSY",  "RL_KSS",   "RL_NFW",   "RL_BHKS", "RL_GFW",   "RL_NHKS",
    "RL_NQZ",   "RL_NRKS", "RL_YRKS", "RL_YEXS",  "GX_BBXF",  "GX_SXS",   "SH_DHLS", "SH_FDJY",  "SH_FDQ",
    "SH_GS",    "SH_LDS",  "SH_MTC",  "SH_QJP",   "SH_QMS",   "SH_SDQ",   "SH_SQS",
};

std::uint32_t le32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The fields of a canonical 44-byte-header PCM WAVE file image.
struct WaveHeader {
    bool riff = false;
    std::uint32_t riffSize = 0, fmtSize = 0, rate = 0, byteRate = 0, dataSize = 0;
    std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    bool dataTag = false;
};

WaveHeader readHeader(const SOUI::ResourceEntry& e)
{
    WaveHeader h;
    if (e.size < 44)
        return h;
    const unsigned char* p = e.data;
    h.riff = std::equal(p, p + 4, "RIFF") && std::equal(p + 8, p + 16, "WAVEfmt ");
    h.riffSize = le32(p + 4);
    h.fmtSize = le32(p + 16);
    h.format = le16(p + 20);
    h.channels = le16(p + 22);
    h.rate = le32(p + 24);
    h.byteRate = le32(p + 28);
    h.blockAlign = le16(p + 32);
    h.bits = le16(p + 34);
    h.dataTag = std::equal(p + 36, p + 40, "data");
    h.dataSize = le32(p + 40);
    return h;
}

std::vector<float> samplesOf(const SOUI::ResourceEntry& e)
{
    if (e.size < 44)
        return {};
    std::vector<float> s((e.size - 44) / 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(le16(e.data + 44 + 2 * i)) / 32768.0f;
    return s;
}

const SOUI::ResourceEntry& clip(const char* name)
{
    static const SOUI::ResourcePack pack = jt6pack_Clips();
    const SOUI::ResourceEntry* e = SOUI::FindResource(pack, "WAVE", name);
    if (!e)
        ADD_FAILURE() << "missing clip " << name;
    static const SOUI::ResourceEntry empty{"", "", nullptr, 0};
    return e ? *e : empty;
}

constexpr std::size_t kFrame = 480; // 10 ms

// Mean square of each whole 10 ms frame of `s`.
std::vector<double> frameEnergies(const std::vector<float>& s)
{
    std::vector<double> energy;
    for (std::size_t i = 0; i + kFrame <= s.size(); i += kFrame) {
        double sum = 0;
        for (std::size_t j = i; j < i + kFrame; ++j)
            sum += double(s[j]) * s[j];
        energy.push_back(sum / kFrame);
    }
    return energy;
}

// Sound events in a clip: stretches whose 10 ms level rises above
// `onDb` relative to the loudest frame, each ending when the level falls
// below `offDb`. Returns their lengths in seconds.
std::vector<double> bursts(const std::vector<float>& s, double onDb = -12, double offDb = -24)
{
    std::vector<double> level = frameEnergies(s);
    if (level.empty())
        return {};
    for (double& l : level)
        l = 10 * std::log10(l + 1e-12);
    const double top = *std::max_element(level.begin(), level.end());
    std::vector<double> lengths;
    bool inside = false;
    std::size_t start = 0;
    for (std::size_t k = 0; k < level.size(); ++k) {
        if (!inside && level[k] > top + onDb) {
            inside = true;
            start = k;
        } else if (inside && level[k] < top + offDb) {
            inside = false;
            lengths.push_back((k - start) * 0.01);
        }
    }
    if (inside)
        lengths.push_back((level.size() - start) * 0.01);
    return lengths;
}

// Fundamental of the 40 ms window starting at `at` seconds, by the strongest
// normalised autocorrelation between `lo` and `hi` Hz.
double pitchAt(const std::vector<float>& s, double at, double lo = 300, double hi = 2500)
{
    const std::size_t n = 1920;
    const std::size_t begin = static_cast<std::size_t>(at * 48000);
    if (begin + n + 48000 / lo >= s.size())
        return 0;
    double best = -1;
    double bestLag = 0;
    for (std::size_t lag = static_cast<std::size_t>(48000 / hi); lag <= static_cast<std::size_t>(48000 / lo); ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (std::size_t i = begin; i < begin + n; ++i) {
            xy += double(s[i]) * s[i + lag];
            xx += double(s[i]) * s[i];
            yy += double(s[i + lag]) * s[i + lag];
        }
        const double r = xy / std::sqrt(xx * yy + 1e-20);
        // Prefer the shortest lag that is nearly as good, so octave errors
        // do not halve the estimate.
        if (r > best * 1.02) {
            best = r;
            bestLag = static_cast<double>(lag);
        }
    }
    return 48000.0 / bestLag;
}

} // namespace

TEST(Clips, PackHoldsExactlyTheSixtyOneCatalogueClips)
{
    const SOUI::ResourcePack pack = jt6pack_Clips();
    std::set<std::string> embedded;
    for (const SOUI::ResourceEntry& e : pack.all()) {
        EXPECT_STREQ(e.type, "WAVE");
        embedded.insert(e.name);
    }
    const std::set<std::string> expected(std::begin(kClipNames), std::end(kClipNames));
    EXPECT_EQ(expected.size(), 61u);
    EXPECT_EQ(pack.count, 61u);
    EXPECT_EQ(embedded, expected);
    // The catalogue names clips in lower case.
    EXPECT_EQ(SOUI::FindResource(pack, "WAVE", "zcr_ccyx"), SOUI::FindResource(pack, "WAVE", "ZCR_CCYX"));
}

TEST(Clips, EveryClipIsMonoSixteenBitPcmAt48kWithinTheLengthBounds)
{
    for (const char* name : kClipNames) {
        SCOPED_TRACE(name);
        const SOUI::ResourceEntry& e = clip(name);
        const WaveHeader h = readHeader(e);
        ASSERT_TRUE(h.riff);
        EXPECT_EQ(h.riffSize, e.size - 8);
        EXPECT_EQ(h.fmtSize, 16u);
        EXPECT_EQ(h.format, 1);
        EXPECT_EQ(h.channels, 1);
        EXPECT_EQ(h.rate, 48000u);
        EXPECT_EQ(h.byteRate, 96000u);
        EXPECT_EQ(h.blockAlign, 2);
        EXPECT_EQ(h.bits, 16);
        EXPECT_TRUE(h.dataTag);
        EXPECT_EQ(h.dataSize, e.size - 44);

        EXPECT_GE(e.size, 44440u);
        EXPECT_LE(e.size, 1228718u);
        EXPECT_LT(e.size, 1400000u); // what a device key can take
        const double seconds = h.dataSize / 96000.0;
        EXPECT_GE(seconds, 0.46);
        EXPECT_LE(seconds, 12.72);
    }
}

TEST(Clips, LevelsArePeakLimitedFreeOfDcAndFadedAtBothEnds)
{
    for (const char* name : kClipNames) {
        SCOPED_TRACE(name);
        const std::vector<float> s = samplesOf(clip(name));
        ASSERT_GT(s.size(), 96u);
        EXPECT_LE(clipgen::peakDbfs(s), -1.0);
        EXPECT_LT(std::fabs(clipgen::dcOffset(s)), 0.001);
        // No click at the start or the end: the first and last millisecond
        // rise from and fall to silence.
        EXPECT_LE(std::fabs(s.front()), 2.0f / 32768);
        EXPECT_LE(std::fabs(s.back()), 2.0f / 32768);
        const auto maxAbs = [](auto first, auto last) {
            float m = 0;
            for (auto it = first; it != last; ++it)
                m = std::max(m, std::fabs(*it));
            return m;
        };
        EXPECT_LT(maxAbs(s.begin(), s.begin() + 48), 0.25f);
        EXPECT_LT(maxAbs(s.end() - 48, s.end()), 0.25f);
    }
}

TEST(Clips, LoudnessIsConsistentAcrossTheBoard)
{
    double lo = 1e9, hi = -1e9;
    std::string quietest, loudest;
    for (const char* name : kClipNames) {
        const double l = clipgen::integratedLoudness(samplesOf(clip(name)));
        ASSERT_TRUE(std::isfinite(l)) << name;
        if (l < lo) {
            lo = l;
            quietest = name;
        }
        if (l > hi) {
            hi = l;
            loudest = name;
        }
    }
    EXPECT_LE(hi - lo, 3.0) << quietest << " at " << lo << " LUFS, " << loudest << " at " << hi << " LUFS";
}

TEST(ClipLoudnessMeter, ReadsSineLevelsAndIgnoresSilentStretches)
{
    const auto sine = [](double amplitude, double seconds) {
        std::vector<float> s(static_cast<std::size_t>(seconds * 48000));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 997.0 * i / 48000.0));
        return s;
    };
    struct Case {
        double amplitude;
        double expectedLufs;
    };
    // A full-scale 997 Hz sine reads about -3 LUFS; level changes carry over in dB.
    for (const Case c : {Case{1.0, -3.01}, Case{0.1, -23.01}, Case{0.01, -43.01}}) {
        SCOPED_TRACE(c.amplitude);
        EXPECT_NEAR(clipgen::integratedLoudness(sine(c.amplitude, 2.0)), c.expectedLufs, 0.1);
    }
    // Two seconds of silence after the tone are gated out (a plain mean would
    // read 3 dB lower); only the blocks across the edge count in part.
    std::vector<float> toneThenSilence = sine(0.1, 2.0);
    toneThenSilence.resize(toneThenSilence.size() * 2, 0.0f);
    EXPECT_NEAR(clipgen::integratedLoudness(toneThenSilence), -23.01, 0.5);
    EXPECT_FALSE(std::isfinite(clipgen::integratedLoudness(std::vector<float>(48000, 0.0f))));
}

double secondsOf(const char* name)
{
    const SOUI::ResourceEntry& e = clip(name);
    return e.size < 44 ? 0.0 : (e.size - 44) / 96000.0;
}

TEST(ClipsSoundLikeTheirNames, LengthsFitTheEffect)
{
    // A click, a slip or a kiss is short; crowds and music take their time.
    for (const char* name : {"MC_MD", "MC_LD", "RL_NQZ", "GX_HJ", "RL_NFW", "RL_GFW"}) {
        SCOPED_TRACE(name);
        EXPECT_LE(secondsOf(name), 2.0);
    }
    for (const char* name : {"ZCR_HHJJ", "ZCR_HHZS", "GX_BXS", "MC_HKYY", "MC_JZQF", "MC_QZYX", "ZCR_CCYX"}) {
        SCOPED_TRACE(name);
        EXPECT_GE(secondsOf(name), 4.0);
    }
}

TEST(ClipsSoundLikeTheirNames, RhythmicClipsAreSeparateShortEvents)
{
    struct Case {
        const char* name;
        std::size_t minEvents, maxEvents;
        double maxEventSeconds;
    };
    const Case cases[] = {
        {"GX_GXGJ", 6, 12, 0.3}, // barks
        {"SH_QMS", 6, 6, 0.2},   // knock-knock-knock, twice
        {"SH_QJP", 20, 60, 0.2}, // key strokes
        {"RL_KSS", 3, 3, 0.4},   // three coughs
        {"SH_DHLS", 2, 2, 2.5},  // two rings of the bell
        {"RL_DRQS", 3, 3, 0.3},  // three punches
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> events = bursts(samplesOf(clip(c.name)));
        EXPECT_GE(events.size(), c.minEvents);
        EXPECT_LE(events.size(), c.maxEvents);
        for (double seconds : events)
            EXPECT_LE(seconds, c.maxEventSeconds);
    }
}

TEST(ClipsSoundLikeTheirNames, SirenWailsSmoothlyOverAnOctave)
{
    const std::vector<float> s = samplesOf(clip("GX_JD"));
    double lo = 1e9, hi = 0, previous = 0;
    for (double t = 0.1; t < 6.0; t += 0.1) {
        const double f = pitchAt(s, t);
        ASSERT_GT(f, 0) << t;
        lo = std::min(lo, f);
        hi = std::max(hi, f);
        if (previous > 0) {
            EXPECT_LT(std::fabs(f / previous - 1), 0.15) << "jump at " << t << " s";
        }
        previous = f;
    }
    EXPECT_LT(lo, 800);
    EXPECT_GT(hi, 1400);
}

TEST(ClipsSoundLikeTheirNames, AmbulanceAlternatesTwoTones)
{
    const std::vector<float> s = samplesOf(clip("MC_JHC"));
    for (int k = 0; k + 1 < 10; k += 2) {
        SCOPED_TRACE(k);
        const double high = pitchAt(s, 0.2 + 0.5 * k);
        const double low = pitchAt(s, 0.2 + 0.5 * (k + 1));
        EXPECT_GT(high / low, 1.15);
        EXPECT_LT(high / low, 1.4);
    }
}

TEST(ClipsSoundLikeTheirNames, RumblesAreLowAndChirpsAreHigh)
{
    // Zero crossings per second over the 10 ms frames within 20 dB of the
    // loudest one follow the main pitch region of the sound.
    const auto crossingsPerSecond = [](const std::vector<float>& s) {
        const std::vector<double> energy = frameEnergies(s);
        if (energy.empty())
            return 0.0;
        const double top = *std::max_element(energy.begin(), energy.end());
        std::size_t crossings = 0, frames = 0;
        for (std::size_t k = 0; k < energy.size(); ++k) {
            if (energy[k] < top * 0.01)
                continue;
            ++frames;
            for (std::size_t j = k * kFrame + 1; j < (k + 1) * kFrame; ++j)
                crossings += (s[j] >= 0) != (s[j - 1] >= 0);
        }
        return frames ? crossings * 100.0 / frames : 0.0;
    };
    struct Case {
        const char* name;
        double lo, hi;
    };
    const Case cases[] = {
        // White noise crosses zero 24000 times a second, a 1 kHz tone 2000.
        {"SH_LDS", 0, 2500},      // thunder rumbles
        {"GX_NIUJS", 0, 1200},    // a cow's low moo
        {"GX_NJS", 5000, 20000},  // bird song
        {"ZCR_GG2", 8000, 10000}, // crickets near 4.5 kHz
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double rate = crossingsPerSecond(samplesOf(clip(c.name)));
        EXPECT_GE(rate, c.lo);
        EXPECT_LE(rate, c.hi);
    }
}
