// Proves the test stack: a tone played into the default sink comes back from
// the null sink's monitor at its level and pitch.
#include "tests/support/PrivateSink.h"
#include "tests/support/SinkRecorder.h"

#include <gtest/gtest.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

std::vector<int16_t> tone(double hz, double seconds, double amplitude)
{
    std::vector<int16_t> out(static_cast<std::size_t>(48000 * seconds));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(amplitude * 32767.0 * std::sin(2 * std::numbers::pi * hz * i / 48000.0));
    return out;
}

void play(const std::vector<int16_t>& samples)
{
    pa_sample_spec sampleFormat{PA_SAMPLE_S16LE, 48000, 1};
    int error = 0;
    pa_simple* out = pa_simple_new(nullptr, "jt6-tests", PA_STREAM_PLAYBACK, nullptr, "tone", &sampleFormat, nullptr,
                                   nullptr, &error);
    ASSERT_NE(out, nullptr) << pa_strerror(error);
    ASSERT_GE(pa_simple_write(out, samples.data(), samples.size() * sizeof(int16_t), &error), 0);
    ASSERT_GE(pa_simple_drain(out, &error), 0);
    pa_simple_free(out);
}

} // namespace

TEST(TestStack, ToneComesBackFromTheNullSinkMonitor)
{
    // The stack's server, with a sink of this test's own so that tests running
    // beside it are not heard.
    jt6test::PrivateSink sink;
    ASSERT_TRUE(sink.loaded()) << "no PulseAudio server: run under scripts/test-stack";
    jt6test::SinkRecorder recorder(sink.name());
    ASSERT_TRUE(recorder.start()) << "no PulseAudio server: run under scripts/test-stack";
    play(tone(440.0, 0.6, 0.5));
    const std::vector<int16_t> rec = recorder.stop();

    const std::size_t onset = jt6test::firstAbove(rec, 0.1);
    ASSERT_LT(onset, rec.size()) << "nothing was recorded";
    const std::size_t from = onset + 2400; // skip 50 ms of the onset
    const std::size_t span = 14400;        // 300 ms
    ASSERT_GT(rec.size(), from + span);
    EXPECT_NEAR(jt6test::rms(rec, from, span), 0.5 / std::sqrt(2.0), 0.03);

    int crossings = 0;
    for (std::size_t i = from + 1; i < from + span; ++i)
        crossings += (rec[i - 1] < 0) != (rec[i] < 0);
    EXPECT_NEAR(crossings / 2.0 / 0.3, 440.0, 5.0);
}
