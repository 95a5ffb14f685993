// Playback heard at a real PulseAudio null sink: level and shape by volume,
// stop, a second clip replacing the first, the idle device, and a sound server
// that is missing at first.
#include "platform/audio/SdlAudioPlayer.h"
#include "tests/platform/audio/LogCapture.h"
#include "tests/platform/audio/Recording.h"
#include "tests/platform/audio/WaveBytes.h"
#include "tests/support/PrivateSink.h"
#include "tests/support/SinkRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace std::chrono_literals;
using libQVAudio::ClipFormat;
using libQVAudio::PlayerOptions;
using libQVAudio::SdlAudioPlayer;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kPerMs = 48; // samples per millisecond
constexpr auto kPatience = 10s;    // how long any wait may take before the test gives up

class Playback : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sink_.loaded()) << "no PulseAudio server: run under scripts/test-stack";
        player_ = SdlAudioPlayer::create(options_);
        ASSERT_TRUE(player_);
        ASSERT_TRUE(recorder_.start());
        recordFor(50); // the monitor delivers from here on
    }

    void open(const std::vector<int16_t>& samples)
    {
        bytes_ = jt6test::waveBytes(samples);
        ASSERT_NE(player_->OpenMemoryClip(true, false, bytes_.data(), bytes_.size(), ClipFormat::Wave), 0);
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
    std::unique_ptr<SdlAudioPlayer> player_;
    std::vector<unsigned char> bytes_;
};

double curve(int v) { return (std::pow(10.0, v / 100.0) - 1.0) / 9.0; }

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
    const uint64_t framesAtStop = player_->counters().clipFrames;
    recordFor(300);
    EXPECT_EQ(player_->counters().clipFrames, framesAtStop) << "frames went out after the stop returned";

    const std::size_t restart = recorded();
    ASSERT_NE(player_->StartPlayback(), 0);
    hearFor(restart, 300);
    const std::vector<int16_t> rec = recordingFrom(from);

    const auto heard = jt6test::bursts(rec, 0.01);
    ASSERT_EQ(heard.size(), 2u);
    // No clip frame leaves the player after the stop (checked above); what the
    // sink still plays is what the server already held: the period in its
    // buffer and the one being handed over, less the time the first frames
    // waited after the start.
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(stopped - started).count();
    const auto periodMs = options_.periodFrames / kPerMs;
    EXPECT_LE(heard[0].length() / kPerMs, std::size_t(wall) + 2 * periodMs + 5);

    const std::vector<int16_t> beginning(clip.begin(), clip.begin() + 100 * kPerMs);
    std::size_t lag = 0;
    const std::size_t onset = heard[1].onset;
    EXPECT_GT(jt6test::bestCorrelation(rec, beginning, onset - 240, onset + 240, lag), 0.98)
        << "the second start did not begin at the clip's start";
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
    bytes_ = jt6test::waveBytes(tone, 24000);
    ASSERT_NE(player_->OpenMemoryClip(true, false, bytes_.data(), bytes_.size(), ClipFormat::Wave), 0);
    const std::vector<int16_t> rec = playAndRecord(400 * kPerMs, 700);

    const auto heard = jt6test::bursts(rec, 0.05);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(double(heard[0].length()) / kPerMs, 400.0, 5.0);
    EXPECT_NEAR(jt6test::toneFrequency(rec, heard[0].onset + 50 * kPerMs, 300 * kPerMs), 440, 5);
}

class IdlePlayback : public Playback {
protected:
    IdlePlayback() { options_.idleClose = 100ms; }
};

TEST_F(IdlePlayback, DeviceClosesAfterSilenceNotDuringAClipAndOpensAgain)
{
    const std::size_t from = recorded();
    open(jt6test::sineTone(440, 0.6, 0.5));
    ASSERT_NE(player_->StartPlayback(), 0);
    ASSERT_TRUE(player_->waitUntilDeviceClosed(kPatience));
    EXPECT_EQ(player_->counters().clipFrames, 600 * kPerMs) << "the device closed before the clip was out";

    ASSERT_NE(player_->StartPlayback(), 0);
    EXPECT_TRUE(player_->counters().deviceOpen);
    ASSERT_TRUE(player_->waitUntilDeviceClosed(kPatience));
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
    EXPECT_FALSE(player_->counters().deviceOpen);

    if (server.empty())
        ::unsetenv("PULSE_SERVER");
    else
        ::setenv("PULSE_SERVER", server.c_str(), 1);
    const std::size_t from = recorded();
    ASSERT_NE(player_->StartPlayback(), 0);
    hearFor(from, 200);
}
