// Where the player's sounds go, at a PulseAudio server of the test's own: the
// chosen output and the default while it is gone, overlapping clips mixed
// below full scale, and the virtual microphone's devices, which carry the
// clip and the default input and are never left twice.
#include "platform/audio/PulsePlayer.h"
#include "tests/platform/audio/LogCapture.h"
#include "tests/platform/audio/Recording.h"
#include "tests/platform/audio/SoundServer.h"
#include "tests/platform/audio/WaveBytes.h"
#include "tests/support/ClipMatch.h"
#include "tests/support/SinkRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;
using libQVAudio::ClipFormat;
using libQVAudio::OutputDevice;
using libQVAudio::PulsePlayer;

namespace {

constexpr std::size_t kPerMs = 48;
constexpr auto kPatience = 10s;

// What `pactl ARGS` prints, from the server PULSE_SERVER names.
std::string pactl(const std::string& args)
{
    std::string out;
    if (FILE* p = ::popen(("pactl " + args + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p))
            out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

std::size_t occurrences(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::size_t microphones() { return occurrences(pactl("list sources"), "Description: VELKOR JT6 Mic"); }
std::size_t microphoneModules()
{
    std::size_t n = 0;
    const std::string modules = pactl("list short modules");
    for (std::size_t from = 0, end; from < modules.size(); from = end + 1) {
        end = std::min(modules.find('\n', from), modules.size());
        n += modules.substr(from, end - from).find("jt6_vmic") != std::string::npos;
    }
    return n;
}

// Waits until the server has `count` virtual microphones, asking again at
// each event `pactl subscribe` reports (and every 200 ms, for one before the
// watch began); false after `timeout`.
bool waitForMicrophones(std::size_t count, std::chrono::milliseconds timeout)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return false;
    const pid_t watcher = ::fork();
    if (watcher == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execlp("pactl", "pactl", "subscribe", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool reached = false;
    while (!(reached = microphones() == count) && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        char events[512];
        if (::poll(&p, 1, 200) > 0 && ::read(out[0], events, sizeof events) <= 0)
            break;
    }
    ::close(out[0]);
    if (watcher > 0) {
        ::kill(watcher, SIGTERM);
        ::waitpid(watcher, nullptr, 0);
    }
    return reached;
}

bool lists(const std::vector<OutputDevice>& outputs, const std::string& name)
{
    return std::any_of(outputs.begin(), outputs.end(), [&](const OutputDevice& o) { return o.name == name; });
}

// A player of the test and a clip it plays, at the test's own server (the
// environment names it for the test's life).
class Routing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.Start()) << server_.Log();
        environment_.emplace(server_.Address(), "");
        player_ = std::make_unique<PulsePlayer>();
    }

    // Loads a null sink; its module's index.
    std::string loadSink(const std::string& name)
    {
        std::string index =
            pactl("load-module module-null-sink sink_name=" + name
                  + " rate=48000 channels=2 norewinds=1 sink_properties=device.description=" + name + "_output");
        index.erase(index.find_last_not_of("\n") + 1);
        return index;
    }

    void open(PulsePlayer& player, const std::vector<int16_t>& samples)
    {
        bytes_.push_back(jt6test::waveBytes(samples));
        ASSERT_NE(player.OpenMemoryClip(true, false, bytes_.back().data(), bytes_.back().size(), ClipFormat::Wave), 0);
    }

    // Plays `clip` and returns where it was found at `heardAt`; `silent`
    // recorded meanwhile and must have heard nothing.
    jt6test::ClipMatch playTo(const std::string& heardAt, const std::string& silent)
    {
        jt6test::SinkRecorder heard(heardAt, 240);
        jt6test::SinkRecorder quiet(silent, 240);
        EXPECT_TRUE(heard.start() && quiet.start());
        EXPECT_NE(player_->StartPlayback(), 0);
        const std::vector<int16_t> rec = heard.recordSound(0, 0.5, kPatience);
        const std::vector<int16_t> other = quiet.stop();
        EXPECT_LT(jt6test::rms(other), 1e-4) << silent << " heard the clip";
        EXPECT_TRUE(player_->WaitUntilIdle(kPatience));
        return jt6test::MatchClip(rec, clip_, 1.0, 0, 12000);
    }

    jt6test::SoundServer server_;
    std::optional<jt6test::ServerEnvironment> environment_;
    jt6test::LogCapture log_;
    // The player plays these bytes in place until it is gone, so they go after it.
    std::vector<std::vector<unsigned char>> bytes_;
    std::unique_ptr<PulsePlayer> player_;
    const std::vector<int16_t> clip_ = jt6test::chirp(300, 3000, 0.4, 0.5);
};

} // namespace

TEST_F(Routing, TheNextClipGoesToTheChosenOutputOrToTheDefaultWhileItIsGone)
{
    const std::string first = jt6test::SoundServer::SinkName();
    std::string module = loadSink("jt6_second");
    const std::vector<OutputDevice> outputs = player_->Outputs();
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].name, first);
    EXPECT_EQ(outputs[1].name, "jt6_second");
    EXPECT_EQ(outputs[1].description, "jt6_second_output");

    player_->SetOutput("jt6_second");
    EXPECT_EQ(player_->Output(), "jt6_second");
    open(*player_, clip_);
    EXPECT_GT(playTo("jt6_second", first).correlation, 0.98);

    pactl("unload-module " + module);
    ASSERT_TRUE(player_->WaitForOutputs([](const auto& o) { return !lists(o, "jt6_second"); }, kPatience));
    for (int take = 0; take < 2; ++take) {
        const jt6test::ClipMatch match = [&] {
            jt6test::SinkRecorder heard(first, 240);
            EXPECT_TRUE(heard.start());
            EXPECT_NE(player_->StartPlayback(), 0);
            return jt6test::MatchClip(heard.recordSound(0, 0.5, kPatience), clip_, 1.0, 0, 12000);
        }();
        EXPECT_GT(match.correlation, 0.98) << "take " << take;
        EXPECT_TRUE(player_->WaitUntilIdle(kPatience));
    }
    ASSERT_EQ(log_.errors.size(), 1u) << "the missing output was not logged once";
    EXPECT_NE(log_.errors[0].find("jt6_second"), std::string::npos) << log_.errors[0];

    module = loadSink("jt6_second");
    ASSERT_TRUE(player_->WaitForOutputs([](const auto& o) { return lists(o, "jt6_second"); }, kPatience));
    EXPECT_GT(playTo("jt6_second", first).correlation, 0.98) << "the output that came back was not used";
    EXPECT_EQ(log_.errors.size(), 1u);
}

TEST_F(Routing, OverlappingClipsBothSoundBelowFullScaleAndStopEndsThemAll)
{
    player_->SetOverlap(true);
    ASSERT_TRUE(player_->Overlap());
    // The first is written whole before the second starts.
    const std::vector<int16_t> first = jt6test::sineTone(440, 0.5, 0.6);
    const std::vector<int16_t> second = jt6test::chirp(300, 3000, 1.0, 0.6);
    jt6test::SinkRecorder recorder(jt6test::SoundServer::SinkName(), 240);
    ASSERT_TRUE(recorder.start());
    open(*player_, first);
    ASSERT_NE(player_->StartPlayback(), 0);
    recorder.recordSound(0, 0.3, kPatience);
    std::size_t joined = recorder.recorded();
    open(*player_, second); // closes the first clip, which plays on
    ASSERT_NE(player_->StartPlayback(), 0);
    ASSERT_TRUE(player_->WaitUntilIdle(kPatience));
    const std::vector<int16_t> rec = recorder.recordSound(0, 1.6, kPatience);

    const jt6test::ClipMatch one = jt6test::MatchClip(rec, first, 1.0, 0, 200 * kPerMs);
    ASSERT_TRUE(one.found);
    EXPECT_GT(one.correlation, 0.98);
    // The second plays whole: its beginning, where the first tone sounds
    // beside it, places it roughly; its end, which sounds alone, exactly.
    const std::vector<int16_t> head(second.begin(), second.begin() + 100 * kPerMs);
    std::size_t at = 0;
    EXPECT_GT(jt6test::bestCorrelation(rec, head, joined, joined + 200 * kPerMs, at), 0.6);
    const std::vector<int16_t> secondTail(second.begin() + 600 * kPerMs, second.end());
    std::size_t lag = 0;
    EXPECT_GT(jt6test::bestCorrelation(rec, secondTail, at + 598 * kPerMs, at + 602 * kPerMs, lag), 0.98);
    const std::size_t firstTailAt = one.at - one.clipAt + 400 * kPerMs;
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer can slow the player so far that the second start comes
    // after the first clip has ended: then nothing overlapped, which says
    // nothing of the mix. The normal and ASan trees always get the overlap.
    if (firstTailAt <= at)
        GTEST_SKIP() << "the second clip started after the first had ended";
#endif
    ASSERT_GT(firstTailAt, at) << "the first clip ended before the second began";
    const std::vector<int16_t> firstTail(first.begin() + 400 * kPerMs, first.end());
    EXPECT_GT(jt6test::bestCorrelation(rec, firstTail, firstTailAt, firstTailAt, lag), 0.4);
    int peak = 0;
    for (int16_t s : rec)
        peak = std::max(peak, std::abs(int(s)));
    EXPECT_LT(peak, 32200) << "the sum was not limited";
    EXPECT_GT(peak, 30000) << "the sum was lowered more than it needs";

    // Stop ends both.
    open(*player_, first);
    ASSERT_NE(player_->StartPlayback(), 0);
    open(*player_, second);
    ASSERT_NE(player_->StartPlayback(), 0);
    const std::size_t stopFrom = recorder.recorded();
    recorder.recordSound(stopFrom, 0.1, kPatience);
    ASSERT_NE(player_->StopPlayback(), 0);
    ASSERT_TRUE(player_->WaitUntilIdle(kPatience));
    joined = recorder.recorded();
    ASSERT_TRUE(recorder.waitUntil([&](const auto& s) { return s.size() >= joined + 100 * kPerMs; }, kPatience));
    EXPECT_LT(jt6test::rms(recorder.stop(), joined + 20 * kPerMs), 1e-4) << "sound went on after the stop";
}

TEST_F(Routing, TheVirtualMicrophoneCarriesTheClipAndTheDefaultInput)
{
    loadSink("jt6_input");
    pactl("set-default-source jt6_input.monitor");
    PulsePlayer microphone; // the user's voice: a steady tone at the default input
    microphone.SetOutput("jt6_input");
    open(microphone, jt6test::sineTone(300, 5.0, 0.05));

    ASSERT_TRUE(player_->SetVirtualMicrophone(true)) << (log_.errors.empty() ? "" : log_.errors.back());
    EXPECT_TRUE(player_->VirtualMicrophone());
    EXPECT_EQ(microphones(), 1u);
    EXPECT_FALSE(lists(player_->Outputs(), "jt6_vmic_mix")) << "the microphone's own sink is listed as an output";

    jt6test::SinkRecorder input(jt6test::SinkRecorder::Source{"jt6_vmic"}, 240);
    ASSERT_TRUE(input.start());
    ASSERT_NE(microphone.StartPlayback(), 0);
    ASSERT_TRUE(input.waitUntil(
        [](const auto& s) { return s.size() > 200 * kPerMs && jt6test::rms(s, s.size() - 100 * kPerMs) > 0.02; },
        kPatience))
        << "the default input does not reach the virtual microphone";
    const std::size_t from = input.recorded();
    jt6test::SinkRecorder output(jt6test::SoundServer::SinkName(), 240);
    ASSERT_TRUE(output.start());
    open(*player_, clip_);
    ASSERT_NE(player_->StartPlayback(), 0);

    const std::vector<int16_t> onOutput = output.recordSound(0, 0.6, kPatience);
    const jt6test::ClipMatch heard = jt6test::MatchClip(onOutput, clip_, 1.0, 0, 12000);
    EXPECT_GT(heard.correlation, 0.98);
    const std::size_t after = heard.at - heard.clipAt + clip_.size() + 20 * kPerMs;
    ASSERT_LT(after + 100 * kPerMs, onOutput.size());
    EXPECT_LT(jt6test::rms(onOutput, after), 1e-4) << "the input reached the output";
    const std::vector<int16_t> onMicrophone = input.recordSound(from, 0.5, kPatience);
    const jt6test::ClipMatch carried = jt6test::MatchClip(onMicrophone, clip_, 1.0, from, 12000);
    EXPECT_GT(carried.correlation, 0.98);
    EXPECT_NEAR(carried.level, 1.0, 0.05);
    EXPECT_NEAR(jt6test::toneFrequency(onMicrophone, from - 100 * kPerMs, 100 * kPerMs), 300, 10);

    ASSERT_TRUE(player_->SetVirtualMicrophone(false));
    EXPECT_EQ(microphones(), 0u);
    EXPECT_EQ(microphoneModules(), 0u);
}

TEST_F(Routing, AKilledInstanceAServerRestartAndTheEndLeaveOneMicrophoneOrNone)
{
    // An instance in a process of its own turns the microphone on and is
    // killed, leaving its modules behind.
    int done[2];
    ASSERT_EQ(::pipe2(done, O_CLOEXEC), 0);
    const pid_t instance = ::fork();
    ASSERT_GE(instance, 0);
    if (instance == 0) {
        ::dup2(done[1], STDOUT_FILENO);
        ::execl(JT6_MICROPHONE_INSTANCE, JT6_MICROPHONE_INSTANCE, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(done[1]);
    char made = 0;
    EXPECT_EQ(::read(done[0], &made, 1), 1);
    ::close(done[0]);
    ::kill(instance, SIGKILL);
    ::waitpid(instance, nullptr, 0);
    ASSERT_EQ(made, 1) << "the other instance did not make its microphone";
    ASSERT_EQ(microphones(), 1u);

    ASSERT_TRUE(player_->SetVirtualMicrophone(true));
    EXPECT_EQ(microphones(), 1u);
    EXPECT_EQ(microphoneModules(), 3u);

    server_.Kill();
    ASSERT_TRUE(server_.Start()) << server_.Log();
    EXPECT_TRUE(waitForMicrophones(1, kPatience)) << "the microphone was not made again on the new server";
    EXPECT_EQ(microphoneModules(), 3u);

    player_.reset();
    EXPECT_EQ(microphones(), 0u);
    EXPECT_EQ(microphoneModules(), 0u);
}
