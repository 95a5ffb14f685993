// How soon a start is heard, and how quiet an idle player is. Runs against
// the test stack's PulseAudio server (make bench), each case on a null sink of
// its own.
//   WarmStart: StartPlayback to the first clip frames handed to the device
//              while the device is open (a start within the idle time).
//   ColdStart: the same after the idle device was closed.
//   SinkOnset: StartPlayback to the first non-silent samples recorded from
//              the sink's monitor (1 ms recording fragments), device open.
//   Idle:      thread wake-ups per second of everything but the main thread,
//              with the device open and silent, then from a second after it
//              was closed (when the server's notices of the closing are in).
#include "platform/audio/SdlAudioPlayer.h"
#include "tests/platform/audio/WaveBytes.h"
#include "tests/support/PrivateSink.h"
#include "tests/support/SinkRecorder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using libQVAudio::ClipFormat;
using libQVAudio::PlayerOptions;
using libQVAudio::SdlAudioPlayer;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void report(benchmark::State& state, std::vector<double> samples)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    state.counters["max_ms"] = samples.back();
}

struct Rig {
    explicit Rig(const PlayerOptions& options = {})
        : player(SdlAudioPlayer::create(options)), bytes(jt6test::waveBytes(jt6test::sineTone(440, 1.0, 0.5)))
    {
        ok = sink.loaded() && player
             && player->OpenMemoryClip(true, false, bytes.data(), bytes.size(), ClipFormat::Wave) != 0;
    }

    // Starts the clip; the time from the call to its first frame going out.
    bool timedStart(Clock::duration& latency)
    {
        const auto before = Clock::now();
        if (player->StartPlayback() == 0)
            return false;
        while (player->counters().firstFrameAt == Clock::time_point{})
            std::this_thread::sleep_for(50us);
        latency = player->counters().firstFrameAt - before;
        return true;
    }

    jt6test::PrivateSink sink;
    std::unique_ptr<SdlAudioPlayer> player;
    std::vector<unsigned char> bytes;
    bool ok = false;
};

// Starts the clip and takes the time to its first frame as the iteration's.
bool measuredStart(benchmark::State& state, Rig& rig, std::vector<double>& samples)
{
    Clock::duration latency{};
    if (!rig.timedStart(latency)) {
        state.SkipWithError("start failed");
        return false;
    }
    state.SetIterationTime(std::chrono::duration<double>(latency).count());
    samples.push_back(ms(latency));
    return true;
}

// Starts land anywhere in the device's period.
void randomPause(std::mt19937& random) { std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000)); }

void WarmStart(benchmark::State& state)
{
    Rig rig;
    Clock::duration latency{};
    if (!rig.ok || !rig.timedStart(latency)) {
        state.SkipWithError("no sound server: run under scripts/test-stack");
        return;
    }
    std::mt19937 random(1);
    std::vector<double> samples;
    for (auto _ : state) {
        rig.player->StopPlayback();
        randomPause(random);
        if (!measuredStart(state, rig, samples))
            return;
    }
    report(state, samples);
}

void ColdStart(benchmark::State& state)
{
    PlayerOptions options;
    options.idleClose = 20ms;
    Rig rig(options);
    if (!rig.ok) {
        state.SkipWithError("no sound server: run under scripts/test-stack");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        rig.player->StopPlayback();
        if (!rig.player->waitUntilDeviceClosed(5s)) {
            state.SkipWithError("the idle device was not closed");
            return;
        }
        if (!measuredStart(state, rig, samples))
            return;
    }
    report(state, samples);
}

void SinkOnset(benchmark::State& state)
{
    Rig rig;
    jt6test::SinkRecorder recorder(rig.sink.name(), 48);
    Clock::duration latency{};
    if (!rig.ok || !recorder.start() || !rig.timedStart(latency)) {
        state.SkipWithError("no sound server: run under scripts/test-stack");
        return;
    }
    // The monitor delivers its first samples late; from then on it keeps pace.
    recorder.waitUntil([](const std::vector<int16_t>& s) { return jt6test::firstAbove(s, 0.05) < s.size(); }, 10s);
    std::mt19937 random(2);
    std::vector<double> samples;
    for (auto _ : state) {
        rig.player->StopPlayback();
        std::size_t from = 0;
        // Wait for 50 ms of silence at the sink: the previous start is gone.
        recorder.waitUntil(
            [&](const std::vector<int16_t>& s) {
                from = s.size();
                return s.size() > 2400 && jt6test::rms(s, s.size() - 2400) == 0.0;
            },
            5s);
        randomPause(random);
        const auto before = Clock::now();
        rig.player->StartPlayback();
        const bool heard = recorder.waitUntil(
            [&](const std::vector<int16_t>& s) {
                const std::vector<int16_t> tail(s.begin() + static_cast<std::ptrdiff_t>(from), s.end());
                return jt6test::firstAbove(tail, 0.05) < tail.size();
            },
            5s);
        if (!heard) {
            state.SkipWithError("the start was not heard");
            return;
        }
        latency = Clock::now() - before;
        state.SetIterationTime(std::chrono::duration<double>(latency).count());
        samples.push_back(ms(latency));
    }
    recorder.stop();
    report(state, samples);
}

// Context switches of every thread of the process but the calling one.
long otherThreadSwitches()
{
    long total = 0;
    const pid_t self = static_cast<pid_t>(::gettid());
    DIR* dir = ::opendir("/proc/self/task");
    if (!dir)
        return -1;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' || std::stol(entry->d_name) == self)
            continue;
        std::ifstream status(std::string("/proc/self/task/") + entry->d_name + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::stol(line.substr(line.find(':') + 1));
    }
    ::closedir(dir);
    return total;
}

void Idle(benchmark::State& state)
{
    PlayerOptions options;
    options.idleClose = 3s;
    Rig rig(options);
    Clock::duration latency{};
    if (!rig.ok || !rig.timedStart(latency)) {
        state.SkipWithError("no sound server: run under scripts/test-stack");
        return;
    }
    rig.player->StopPlayback();
    double open = 0;
    double closed = 0;
    for (auto _ : state) {
        const long a = otherThreadSwitches();
        std::this_thread::sleep_for(1s); // the device is open and silent
        const long b = otherThreadSwitches();
        rig.player->waitUntilDeviceClosed(10s);
        std::this_thread::sleep_for(1s); // the server's notices of the closed stream
        const long c = otherThreadSwitches();
        std::this_thread::sleep_for(2s); // the device is closed
        const long d = otherThreadSwitches();
        open = double(b - a);
        closed = double(d - c) / 2.0;
    }
    state.counters["open_wakeups_per_s"] = open;
    state.counters["closed_wakeups_per_s"] = closed;
}

} // namespace

BENCHMARK(WarmStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(SinkOnset)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(Idle)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
