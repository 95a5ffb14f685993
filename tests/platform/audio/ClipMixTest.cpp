// The mix of overlapping clips: the limiter keeps the sum below full scale and
// leaves a sum that fits alone, fades end the parts, and a span rendered again
// after a change is what rendering it in one go gives.
#include "platform/audio/ClipMix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using libQVAudio::ClipMix;
using libQVAudio::PlayableClip;

namespace {

std::shared_ptr<const PlayableClip> tone(double hz, std::size_t frames, double amplitude)
{
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = float(amplitude * std::sin(2 * M_PI * hz * double(i) / 48000.0));
    return std::make_shared<PlayableClip>(PlayableClip::Owned(std::move(samples), 1));
}

std::vector<float> render(const ClipMix& mix, uint64_t from, std::size_t count)
{
    std::vector<float> out(2 * count);
    mix.Render(from, count, 1.0f, 1.0f, out.data());
    return out;
}

float peak(const std::vector<float>& samples)
{
    float p = 0;
    for (float s : samples)
        p = std::max(p, std::fabs(s));
    return p;
}

} // namespace

TEST(ClipMix, TheLimiterHoldsLoudSumsBelowTheCeilingAndLeavesQuietOnesAlone)
{
    struct Case {
        double first, second; // amplitudes of two tones that overlap
        bool limited;
    };
    for (const Case& c : {Case{0.4, 0.4, false}, Case{0.8, 0.7, true}, Case{0.9, 0.9, true}}) {
        SCOPED_TRACE(c.first + c.second);
        ClipMix limited(true);
        ClipMix plain(false);
        for (ClipMix* mix : {&limited, &plain}) {
            mix->Add(tone(440, 48000, c.first), 0);
            mix->Add(tone(660, 48000, c.second), 12000);
        }
        const std::vector<float> out = render(limited, 0, 60000);
        const std::vector<float> sum = render(plain, 0, 60000);
        EXPECT_LE(peak(out), ClipMix::kCeiling + 1e-4f);
        if (!c.limited) {
            EXPECT_EQ(out, sum);
            continue;
        }
        EXPECT_GT(peak(sum), 1.0f);
        // Before the second clip joins (and the limiter looks ahead to it) the
        // first plays as it is.
        const std::vector<float> early(sum.begin(), sum.begin() + 2 * (12000 - ClipMix::kLimiterFrames));
        EXPECT_TRUE(std::equal(early.begin(), early.end(), out.begin()));
        // The gain moves smoothly: no step larger than the louder tone's own.
        float step = 0;
        for (std::size_t i = 2; i < out.size(); i += 2)
            step = std::max(step, std::fabs(out[i] - out[i - 2]));
        EXPECT_LT(step, float(2 * M_PI * 660 / 48000.0 * (c.first + c.second)));
    }
}

TEST(ClipMix, RenderingInPiecesOrAgainAfterAChangeMatchesOneGo)
{
    ClipMix mix(true);
    mix.Add(tone(440, 30000, 0.9), 0);
    mix.Add(tone(550, 30000, 0.9), 5000);
    std::vector<float> pieces;
    for (uint64_t from = 0; from < 40000; from += 777) {
        const std::vector<float> part = render(mix, from, std::min<uint64_t>(777, 40000 - from));
        pieces.insert(pieces.end(), part.begin(), part.end());
    }
    EXPECT_EQ(pieces, render(mix, 0, 40000));

    // A third part added later changes nothing before the limiter sees it.
    const std::vector<float> before = render(mix, 0, 40000);
    mix.Add(tone(330, 10000, 0.9), 20000);
    const std::vector<float> after = render(mix, 0, 40000);
    const auto unchanged = std::ptrdiff_t(2 * (20000 - ClipMix::kLimiterFrames));
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + unchanged, after.begin()));
    EXPECT_NE(before, after);
}

TEST(ClipMix, FadesEndThePartsThatSound)
{
    ClipMix mix(false);
    mix.Add(tone(440, 48000, 0.5), 0);
    mix.Add(tone(660, 48000, 0.5), 1000);
    mix.Add(tone(880, 48000, 0.5), 2000);
    EXPECT_EQ(mix.SoundingAt(1500), 2u);
    EXPECT_EQ(mix.SoundingAt(2500), 3u);

    mix.FadeOldest(10000, 144);
    EXPECT_EQ(mix.SoundingAt(10000), 2u);
    EXPECT_EQ(mix.End(), 50000u);
    mix.FadeAll(20000, 144);
    EXPECT_EQ(mix.SoundingAt(20000), 0u);
    EXPECT_EQ(mix.End(), 20144u);
    const std::vector<float> tail = render(mix, 20000, 1000);
    EXPECT_LT(peak(std::vector<float>(tail.begin() + 2 * 144, tail.end())), 1e-9f);
    // The fade itself falls steadily from the level it starts at.
    EXPECT_LT(peak(std::vector<float>(tail.begin() + 2 * 100, tail.begin() + 2 * 144)), 0.31f);
}
