// The board playing a built-in clip through the real audio engine into the
// test stack's null sink.
#include "BoardFakes.h"
#include "ClipsPack.h"
#include "app/boardservices/EngineAudioPlayerFactory.h"
#include "board/PlaybackController.h"
#include "board/SoundBoardState.h"
#include "board/SoundCatalogue.h"
#include "platform/core/SteadyClock.h"
#include "tests/support/ClipMatch.h"
#include "tests/support/PrivateSink.h"
#include "tests/support/SinkRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>

namespace {

// Normalised correlation of `count` samples from each start: 1 for the same shape, 0 if either
// stretch is silent. Scaling one side does not change the result, so it says nothing about the
// level. Both ranges must lie inside their vectors, as nothing is checked here.
double correlation(const std::vector<int16_t>& a, std::size_t fromA, const std::vector<double>& b, std::size_t fromB,
                   std::size_t count)
{
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = a[fromA + i], y = b[fromB + i];
        ab += x * y, aa += x * x, bb += y * y;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

} // namespace

TEST(PlaybackEngine, ASoundReachesTheSinkAtTheStoredVolume)
{
    SoundBoardState state;
    state.resources = jt6pack_Clips();
    state.volume = 76;
    jt6test::FakeBoardView view;
    view.buttons = {3602};
    jt6test::FakePrompt prompt;
    SOUI::SteadyClock clock;
    PlaybackController board{state, view, prompt, clock, EngineAudioPlayerFactory()};

    const std::vector<int16_t> clip = jt6test::WaveSamples(SoundCatalogue::ClipBytes(*state.resources, "zcr_gg2"));
    ASSERT_GT(clip.size(), 4800u) << "ZCR_GG2 is missing or no 16-bit WAVE";
    // The volume curve expected of the engine: 0 gives 0, 100 gives 1, and 76 gives (5.754 - 1) /
    // 9, about 0.53.
    const double gain = (std::pow(10.0, state.volume / 100.0) - 1.0) / 9.0;
    std::vector<double> expected(clip.begin(), clip.end());
    for (double& s : expected)
        s *= gain;

    // A sink of this test's own, so that tests running beside it are not heard.
    jt6test::PrivateSink sink;
    ASSERT_TRUE(sink.loaded()) << "no PulseAudio server: run under scripts/test-stack";
    jt6test::SinkRecorder recorder(sink.name());
    // Recording has to run before the sound is played, or the onset used for lining up could be
    // lost.
    ASSERT_TRUE(recorder.start()) << "no PulseAudio server: run under scripts/test-stack";
    board.PlaySoundById(3602);
    ASSERT_TRUE(prompt.shown.empty()) << prompt.shown.front().text;
    ASSERT_GT(state.clipLength, 0u);
    // The sink plays in real time: record the whole clip and a margin.
    const std::size_t wanted = static_cast<std::size_t>(state.clipLength + 700) * 48;
    recorder.waitUntil([wanted](const std::vector<int16_t>& samples) { return samples.size() >= wanted; },
                       std::chrono::milliseconds(state.clipLength + 10000));
    const std::vector<int16_t> rec = recorder.stop();
    ReleaseBoardPlayer(state);

    // Line the recording up with the clip at the first loud sample of each,
    // then refine by the best correlation within 5 ms.
    double peak = 0;
    for (const double s : expected)
        peak = std::max(peak, std::abs(s));
    // 30 % of the scaled clip's peak, with full scale as 1. The recording is searched with 0.8 of
    // it, so a slightly lower level still finds the onset.
    const double threshold = 0.3 * peak / 32768.0;
    std::size_t clipOnset = 0;
    while (clipOnset < expected.size() && std::abs(expected[clipOnset]) / 32768.0 <= threshold)
        ++clipOnset;
    const std::size_t recOnset = jt6test::firstAbove(rec, threshold * 0.8);
    ASSERT_LT(recOnset, rec.size()) << "nothing reached the sink";

    // Compares at most 48000 samples, one second, or what the clip has left after its onset.
    const std::size_t span = std::min<std::size_t>(expected.size() - clipOnset, 48000);
    // Keeps the last window, which starts 240 samples after the onset, inside the recording.
    ASSERT_GT(rec.size(), recOnset + span + 240);
    double best = -1;
    std::size_t bestFrom = recOnset;
    // 240 samples are 5 ms. The start is held at 0 because the unsigned subtraction would wrap for
    // an early onset.
    for (std::size_t from = recOnset > 240 ? recOnset - 240 : 0; from <= recOnset + 240; ++from) {
        const double c = correlation(rec, from, expected, clipOnset, span);
        if (c > best)
            best = c, bestFrom = from;
    }
    EXPECT_GT(best, 0.97) << "what the sink played is not the clip";

    double recEnergy = 0, clipEnergy = 0;
    for (std::size_t i = 0; i < span; ++i) {
        recEnergy += double(rec[bestFrom + i]) * rec[bestFrom + i];
        clipEnergy += expected[clipOnset + i] * expected[clipOnset + i];
    }
    // The level needs its own check, as the correlation ignores it: the root of the energy ratio
    // is the amplitude ratio, which may be off by 5 %.
    EXPECT_NEAR(std::sqrt(recEnergy / clipEnergy), 1.0, 0.05) << "level differs from volume 76";
}
