// Playback heard at a real PulseAudio null sink: level and shape by volume,
// stop and restart (at once, and without a click), a second clip replacing the
// first, nothing left open after a clip, and a sound server that is missing at
// first or goes away while a clip plays.
#include "platform/audio/PulsePlayer.h"
#include "tests/platform/audio/LogCapture.h"
#include "tests/platform/audio/Recording.h"
#include "tests/platform/audio/SoundServer.h"
#include "tests/platform/audio/WaveBytes.h"
#include "tests/support/PrivateSink.h"
#include "tests/support/SinkRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

using namespace std::chrono_literals;
using libQVAudio::ClipFormat;
using libQVAudio::PlayerOptions;
using libQVAudio::PulsePlayer;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kPerMs = 48; // samples per millisecond
constexpr auto kPatience = 10s;    // how long any wait may take before the test gives up

class Playback : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sink_.loaded()) << "no PulseAudio server: run under scripts/test-stack";
        player_ = std::make_unique<PulsePlayer>(options_);
        ASSERT_TRUE(player_);
        ASSERT_TRUE(recorder_.start());
        recordFor(50); // the monitor delivers from here on
    }

    // Opens a clip of these samples, at `rate`. The bytes of the clip open
    // before stay until the player has closed it: it plays them in place.
    void open(const std::vector<int16_t>& samples, uint32_t rate = 48000)
    {
        std::vector<unsigned char> bytes = jt6test::waveBytes(samples, rate);
        ASSERT_NE(player_->OpenMemoryClip(true, false, bytes.data(), bytes.size(), ClipFormat::Wave), 0);
        bytes_ = std::move(bytes);
    }

    std::size_t recorded()
    {
        std::size_t n = 0;
        recorder_.waitUntil(
            [&](const std::vector<int16_t>& s) {
                n = s.size();
                return true;
            },
            0ms);
        return n;
    }

    // Waits until `ms` more of the sink's output have been recorded.
    void recordFor(std::size_t ms)
    {
        const std::size_t until = recorded() + ms * kPerMs;
        ASSERT_TRUE(recorder_.waitUntil([&](const std::vector<int16_t>& s) { return s.size() >= until; }, kPatience));
    }

    // Waits until sound has been heard for `ms` since sample `from`.
    void hearFor(std::size_t from, std::size_t ms)
    {
        ASSERT_TRUE(recorder_.waitUntil(
            [&](const std::vector<int16_t>& s) {
                const std::vector<int16_t> tail(s.begin() + static_cast<std::ptrdiff_t>(std::min(from, s.size())),
                                                s.end());
                return jt6test::firstAbove(tail, 0.05) + ms * kPerMs <= tail.size();
            },
            kPatience));
    }

    // Plays the open clip from its start and returns what the sink heard
    // during `ms` from then. A sound server without real-time scheduling can
    // drop out for a moment when the machine is busy; such a take (a gap
    // inside the clip) is played again, up to three times in all.
    std::vector<int16_t> playAndRecord(std::size_t clipFrames, std::size_t ms)
    {
        std::vector<int16_t> rec;
        for (int take = 0; take < 3; ++take) {
            const std::size_t from = recorded();
            EXPECT_NE(player_->StartPlayback(), 0);
            recordFor(ms);
            rec = recordingFrom(from);
            const auto heard = jt6test::bursts(rec, 0.003, 24);
            if (heard.size() <= 1 && (heard.empty() || heard[0].length() <= clipFrames + 48))
                break;
        }
        return rec;
    }

    std::vector<int16_t> recordingFrom(std::size_t from)
    {
        std::vector<int16_t> rec;
        recorder_.waitUntil(
            [&](const std::vector<int16_t>& s) {
                rec.assign(s.begin() + static_cast<std::ptrdiff_t>(std::min(from, s.size())), s.end());
                return true;
            },
            0ms);
        return rec;
    }

    PlayerOptions options_;
    jt6test::LogCapture log_;
    jt6test::PrivateSink sink_;
    jt6test::SinkRecorder recorder_{sink_.name(), 240};
    // The player plays these bytes in place until it is gone, so they go after it.
    std::vector<unsigned char> bytes_;
    std::unique_ptr<PulsePlayer> player_;
};

double curve(int v) { return (std::pow(10.0, v / 100.0) - 1.0) / 9.0; }

// The largest change from one sample to the next, in full-scale units.
double largestStep(const std::vector<int16_t>& samples)
{
    int step = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        step = std::max(step, std::abs(samples[i] - samples[i - 1]));
    return step / 32768.0;
}

} // namespace

TEST_F(Playback, ClipIsHeardScaledByTheVolumeCurve)
{
    const std::vector<int16_t> clip = jt6test::chirp(200, 4000, 0.4, 0.5);
    const double clipRms = jt6test::rms(clip);
    for (int volume : {100, 50, 0}) {
        SCOPED_TRACE("volume " + std::to_string(volume));
        ASSERT_NE(player_->SetOutputVolume(volume, volume), 0);
        open(clip);
        const std::vector<int16_t> rec = playAndRecord(clip.size(), 800);

        if (volume == 0) {
            EXPECT_LT(jt6test::rms(rec), 1e-4);
            continue;
        }
        const std::size_t onset = jt6test::firstAbove(rec, 0.005);
        ASSERT_LT(onset, rec.size()) << "nothing was heard";
        std::size_t lag = 0;
        const double correlation = jt6test::bestCorrelation(rec, clip, onset > 240 ? onset - 240 : 0, onset + 240, lag);
        EXPECT_GT(correlation, 0.98);
        EXPECT_NEAR(jt6test::rms(rec, lag, clip.size()) / clipRms, curve(volume), 0.03 * curve(volume));
    }
}

TEST_F(Playback, StopSilencesAtOnceAndTheNextStartBeginsAgain)
{
    const std::vector<int16_t> clip = jt6test::chirp(200, 4000, 2.0, 0.5);
    const std::size_t from = recorded();
    open(clip);
    const auto started = Clock::now();
    ASSERT_NE(player_->StartPlayback(), 0);
    hearFor(from, 150);
    ASSERT_NE(player_->StopPlayback(), 0);
    const auto stopped = Clock::now();
    const uint64_t framesAtStop = player_->Counters().clipFrames;
    ASSERT_TRUE(player_->WaitUntilIdle(kPatience)) << "the stopped stream stayed open";
    recordFor(100);
    EXPECT_EQ(player_->Counters().clipFrames, framesAtStop) << "clip frames were written after the stop returned";

    const std::size_t restart = recorded();
    ASSERT_NE(player_->StartPlayback(), 0);
    hearFor(restart, 300);
    const std::vector<int16_t> rec = recordingFrom(from);

    const auto heard = jt6test::bursts(rec, 0.01);
    ASSERT_EQ(heard.size(), 2u);
    // The sink heard no more than the time between the calls, what it mixes
    // ahead and the fade.
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(stopped - started).count();
    const auto ahead = options_.mixAhead.count() + options_.ramp.count() / 1000;
    EXPECT_LE(heard[0].length() / kPerMs, std::size_t(wall + ahead + 5));

    const std::vector<int16_t> beginning(clip.begin(), clip.begin() + 100 * kPerMs);
    std::size_t lag = 0;
    const std::size_t onset = heard[1].onset;
    EXPECT_GT(jt6test::bestCorrelation(rec, beginning, onset - 240, onset + 240, lag), 0.98)
        << "the second start did not begin at the clip's start";
}

TEST_F(Playback, StopAndRestartFadeOutWithoutAStep)
{
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer slows the player's thread several times over, so the
    // fade can reach the server after the sink has mixed past it: that
    // measures the sanitizer, not the fade. The normal and ASan trees run it.
    GTEST_SKIP() << "the fade's timing is not meaningful under ThreadSanitizer";
#endif
    // A 440 Hz tone at half scale changes by at most 0.029 from one sample to
    // the next (twice that while a restart's fade overlaps the new start); a
    // cut anywhere but at a zero crossing jumps by up to 0.5.
    const std::vector<int16_t> tone = jt6test::sineTone(440, 2.0, 0.5);
    const double natural = 0.5 * 2 * M_PI * 440 / 48000.0;
    const double fadeStep = 0.5 / double(options_.ramp.count() * kPerMs / 1000);
    open(tone);
    for (const char* how : {"stop", "restart"}) {
        SCOPED_TRACE(how);
        const double allowed = (std::string(how) == "stop" ? natural : 2 * natural) + fadeStep + 0.005;
        for (int i = 0; i < 5; ++i) {
            std::vector<int16_t> rec;
            // A take in which the server dropped out (a gap inside the tone,
            // itself a step) is played again, up to three times in all.
            for (int take = 0; take < 3; ++take) {
                const std::size_t from = recorded();
                ASSERT_NE(player_->StartPlayback(), 0);
                hearFor(from, 100 + 7 * i); // ends anywhere in the tone's period
                if (std::string(how) == "stop")
                    ASSERT_NE(player_->StopPlayback(), 0);
                else {
                    ASSERT_NE(player_->StartPlayback(), 0);
                    hearFor(recorded(), 50);
                    ASSERT_NE(player_->StopPlayback(), 0);
                }
                ASSERT_TRUE(player_->WaitUntilIdle(kPatience));
                recordFor(50);
                rec = recordingFrom(from);
                if (jt6test::bursts(rec, 0.003, 24).size() <= 1)
                    break;
            }
            EXPECT_LE(largestStep(rec), allowed);
            EXPECT_LT(jt6test::rms(rec, rec.size() - 40 * kPerMs), 1e-4) << "sound went on after the stop";
        }
    }
}

TEST_F(Playback, OpeningAnotherClipSilencesThePlayingOne)
{
    const std::size_t from = recorded();
    open(jt6test::sineTone(440, 3.0, 0.5));
    ASSERT_NE(player_->StartPlayback(), 0);
    hearFor(from, 150);
    open(jt6test::sineTone(1000, 1.0, 0.5));
    recordFor(300);
    ASSERT_NE(player_->StartPlayback(), 0);
    hearFor(recorded(), 300);
    const std::vector<int16_t> rec = recordingFrom(from);

    const auto heard = jt6test::bursts(rec, 0.01);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_GE(heard[1].onset - heard[0].offset, 200 * kPerMs) << "the first clip sounded until the second started";
    EXPECT_NEAR(jt6test::toneFrequency(rec, heard[0].onset + 20 * kPerMs, 100 * kPerMs), 440, 10);
    EXPECT_NEAR(jt6test::toneFrequency(rec, heard[1].onset + 20 * kPerMs, 200 * kPerMs), 1000, 10);
}

TEST_F(Playback, ClipAtAnotherRateKeepsItsPitchAndLength)
{
    std::vector<int16_t> tone(24000 * 4 / 10); // 0.4 s of 440 Hz at 24 kHz
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(16000 * std::sin(2 * M_PI * 440 * double(i) / 24000.0));
    open(tone, 24000);
    const std::vector<int16_t> rec = playAndRecord(400 * kPerMs, 700);

    const auto heard = jt6test::bursts(rec, 0.05);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(double(heard[0].length()) / kPerMs, 400.0, 5.0);
    EXPECT_NEAR(jt6test::toneFrequency(rec, heard[0].onset + 50 * kPerMs, 300 * kPerMs), 440, 5);
}

TEST_F(Playback, AClipThatEndsLeavesNoStreamOpenAndPlaysAgain)
{
    const std::size_t from = recorded();
    open(jt6test::sineTone(440, 0.6, 0.5));
    for (int take = 0; take < 2; ++take) {
        ASSERT_NE(player_->StartPlayback(), 0);
        EXPECT_EQ(player_->Counters().streams, 1);
        ASSERT_TRUE(player_->WaitUntilIdle(kPatience)) << "the stream stayed open after the clip";
        EXPECT_EQ(player_->Counters().clipFrames, (take + 1) * 600 * kPerMs);
        recordFor(100);
    }
    recordFor(100);
    const std::vector<int16_t> rec = recordingFrom(from);

    const auto heard = jt6test::bursts(rec, 0.01);
    ASSERT_EQ(heard.size(), 2u);
    for (const auto& burst : heard)
        EXPECT_NEAR(double(burst.length()) / kPerMs, 600.0, 15.0);
}

TEST_F(Playback, WithoutASoundServerStartFailsAndALaterStartWorks)
{
    const std::string server = std::getenv("PULSE_SERVER") ? std::getenv("PULSE_SERVER") : "";
    ::setenv("PULSE_SERVER", "unix:/nonexistent/jt6/pulse/native", 1);
    open(jt6test::sineTone(440, 0.3, 0.5));
    EXPECT_EQ(player_->StartPlayback(), 0);
    EXPECT_EQ(player_->StartPlayback(), 0);
    EXPECT_FALSE(log_.errors.empty());
    EXPECT_EQ(player_->Counters().streams, 0);

    if (server.empty())
        ::unsetenv("PULSE_SERVER");
    else
        ::setenv("PULSE_SERVER", server.c_str(), 1);
    const std::size_t from = recorded();
    ASSERT_NE(player_->StartPlayback(), 0);
    hearFor(from, 200);
}

// The environment names a server of the test's own, and its sink, for the
// test's life.
class ServerLoss : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.Start()) << server_.Log();
        environment_.emplace(server_.Address(), jt6test::SoundServer::SinkName());
    }

    jt6test::SoundServer server_;
    std::optional<jt6test::ServerEnvironment> environment_;
    jt6test::LogCapture log_;
};

TEST_F(ServerLoss, TheSoundStopsAndTheNextStartOnceTheServerIsBackPlays)
{
    PulsePlayer player;
    const auto bytes = jt6test::waveBytes(jt6test::sineTone(440, 3.0, 0.5));
    ASSERT_NE(player.OpenMemoryClip(true, false, bytes.data(), bytes.size(), ClipFormat::Wave), 0);
    ASSERT_NE(player.StartPlayback(), 0) << (log_.errors.empty() ? "" : log_.errors.back());
    const long client = player.ClientIndex();
    ASSERT_GE(client, 0);

    server_.Kill();
    ASSERT_TRUE(player.WaitUntilIdle(kPatience)) << "the lost stream was not noticed";
    EXPECT_EQ(player.StartPlayback(), 0) << "a start without a server succeeded";
    ASSERT_EQ(log_.errors.size(), 2u);
    EXPECT_NE(log_.errors[0].find("lost"), std::string::npos) << log_.errors[0];

    ASSERT_TRUE(server_.Start()) << server_.Log();
    jt6test::SinkRecorder recorder(jt6test::SoundServer::SinkName(), 240);
    ASSERT_TRUE(recorder.start());
    ASSERT_NE(player.StartPlayback(), 0);
    EXPECT_TRUE(recorder.waitUntil(
        [](const std::vector<int16_t>& s) { return jt6test::firstAbove(s, 0.05) + 200 * kPerMs <= s.size(); },
        kPatience))
        << "the start after the server came back was not heard";
}
