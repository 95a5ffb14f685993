// How soon a start is heard and a stop falls silent, and what the player costs
// while it plays and after, beside a minimal libpulse stream opened at the
// trigger and paplay, in the same run on null sinks of one server (make bench,
// under scripts/test-stack). Every latency is taken from the call (or the
// spawn) to the first non-silent samples recorded from the sink's monitor in
// 1 ms fragments.
//   StartIdle:     the player has played before and is idle (no stream open).
//   StartAfter:    0.1 to 2 s after a clip ended.
//   StartPlaying:  while a clip plays (the start fades it out).
//   StartOverlapping: while a clip plays, with overlapping on (the new clip
//                  joins the playing one's stream).
//   MinimalStream: pa_simple stream opened at the trigger, the clip written.
//   Paplay:        paplay started on the clip in a file.
//   StopToSilence: from the return of StopPlayback to the last sound heard.
//   Cost:          CPU while a 10.8 s clip plays (as long as the longest
//                  built-in one, in their format), against paplay playing it;
//                  wake-ups of the player's thread while it plays and in the
//                  2 s after it ended.
#include "bench/platform/audio/LatencyReport.h"
#include "bench/platform/audio/MonitoredSink.h"
#include "platform/audio/PulsePlayer.h"
#include "tests/platform/audio/WaveBytes.h"
#include "tests/support/SinkRecorder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using libQVAudio::ClipFormat;
using libQVAudio::PulsePlayer;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

using Sink = jt6bench::MonitoredSink;
using jt6bench::kPerMs;
using jt6bench::Spawn;

const std::vector<unsigned char>& clipBytes()
{
    static const std::vector<unsigned char> bytes = jt6test::waveBytes(jt6test::sineTone(440, 0.5, 0.5));
    return bytes;
}

std::string clipFile(const std::vector<unsigned char>& bytes, const char* name)
{
    const std::string path = "/tmp/jt6_audio_bench_" + std::to_string(::getpid()) + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return path;
}

std::mt19937& random()
{
    static std::mt19937 r(7);
    return r;
}
void pauseUpTo(std::chrono::microseconds most)
{
    std::this_thread::sleep_for(std::chrono::microseconds(random()() % most.count()));
}

// Runs one start per iteration and takes the time to the sink as its time.
void measure(benchmark::State& state, Sink& sink, const std::function<bool()>& prepare,
             const std::function<bool()>& start)
{
    std::vector<double> samples;
    for (auto _ : state) {
        if (!prepare()) {
            state.SkipWithError("could not prepare");
            return;
        }
        const std::size_t from = sink.recorded();
        const auto before = Clock::now();
        Clock::time_point heard;
        if (!start() || !sink.heardAfter(from, heard)) {
            state.SkipWithError("the start was not heard");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(heard - before).count());
        samples.push_back(ms(heard - before));
    }
    jt6bench::ReportLatencies(state, samples);
}

struct PlayerRig {
    explicit PlayerRig(const char* name) : sink(name)
    {
        ::setenv("PULSE_SINK", sink.name().c_str(), 1);
        const auto& bytes = clipBytes();
        ok = sink.ok() && player.OpenMemoryClip(true, false, bytes.data(), bytes.size(), ClipFormat::Wave) != 0
             && player.StartPlayback() != 0 && player.WaitUntilIdle(5s);
    }
    Sink sink;
    PulsePlayer player;
    bool ok = false;
};

void StartIdle(benchmark::State& state)
{
    PlayerRig rig("jt6_bench_idle");
    if (!rig.ok)
        return state.SkipWithError("no sound server: run under scripts/test-stack");
    measure(
        state, rig.sink,
        [&] {
            rig.player.StopPlayback();
            const bool idle = rig.player.WaitUntilIdle(5s);
            rig.sink.silentAfter(rig.sink.recorded(), 20);
            pauseUpTo(20ms);
            return idle;
        },
        [&] { return rig.player.StartPlayback() != 0; });
}

void StartAfter(benchmark::State& state)
{
    PlayerRig rig("jt6_bench_after");
    if (!rig.ok)
        return state.SkipWithError("no sound server: run under scripts/test-stack");
    measure(
        state, rig.sink,
        [&] {
            const bool idle = rig.player.WaitUntilIdle(5s); // the clip played out
            std::this_thread::sleep_for(100ms);
            pauseUpTo(1900ms);
            return idle;
        },
        [&] { return rig.player.StartPlayback() != 0; });
}

// Runs one start per iteration while another sound plays: `underneath` starts
// that sound, and 50 to 150 ms later `ready` readies the start that is timed.
void measureWhilePlaying(benchmark::State& state, PlayerRig& rig, const std::function<void()>& underneath,
                         const std::function<void()>& ready)
{
    std::vector<double> samples;
    for (auto _ : state) {
        underneath();
        std::this_thread::sleep_for(50ms);
        pauseUpTo(100ms);
        ready();
        const std::size_t from = rig.sink.recorded();
        const auto before = Clock::now();
        Clock::time_point heard;
        if (rig.player.StartPlayback() == 0 || !rig.sink.heardAfter(from, heard))
            return state.SkipWithError("the start was not heard");
        state.SetIterationTime(std::chrono::duration<double>(heard - before).count());
        samples.push_back(ms(heard - before));
        rig.player.StopPlayback();
        rig.player.WaitUntilIdle(5s);
    }
    jt6bench::ReportLatencies(state, samples);
}

void StartPlaying(benchmark::State& state)
{
    PlayerRig rig("jt6_bench_playing");
    if (!rig.ok)
        return state.SkipWithError("no sound server: run under scripts/test-stack");
    // The clip plays at a quarter of full scale, so that the first samples
    // of the new start are what crosses the threshold.
    measureWhilePlaying(
        state, rig,
        [&] {
            rig.player.SetOutputVolume(60, 60);
            rig.player.StartPlayback();
        },
        [&] { rig.player.SetOutputVolume(100, 100); });
}

void StartOverlapping(benchmark::State& state)
{
    PlayerRig rig("jt6_bench_overlapping");
    if (!rig.ok)
        return state.SkipWithError("no sound server: run under scripts/test-stack");
    rig.player.SetOverlap(true);
    // A quiet clip plays on under the new one, below the threshold.
    static const std::vector<unsigned char> quiet = jt6test::waveBytes(jt6test::sineTone(440, 1.0, 0.03));
    const auto& loud = clipBytes();
    measureWhilePlaying(
        state, rig,
        [&] {
            rig.player.OpenMemoryClip(true, false, quiet.data(), quiet.size(), ClipFormat::Wave);
            rig.player.StartPlayback();
        },
        [&] { rig.player.OpenMemoryClip(true, false, loud.data(), loud.size(), ClipFormat::Wave); });
}

void MinimalStream(benchmark::State& state)
{
    Sink sink("jt6_bench_minimal");
    if (!sink.ok())
        return state.SkipWithError("no sound server: run under scripts/test-stack");
    const auto& bytes = clipBytes();
    measure(
        state, sink,
        [&] {
            sink.silentAfter(sink.recorded(), 20);
            pauseUpTo(20ms);
            return true;
        },
        [&] {
            return jt6bench::PlayMinimalStream(sink.name(), reinterpret_cast<const int16_t*>(bytes.data() + 44),
                                               (bytes.size() - 44) / 2);
        });
}

void Paplay(benchmark::State& state)
{
    Sink sink("jt6_bench_paplay");
    if (!sink.ok())
        return state.SkipWithError("no sound server: run under scripts/test-stack");
    const std::string file = clipFile(clipBytes(), "_short.wav");
    pid_t last = -1;
    measure(
        state, sink,
        [&] {
            if (last > 0)
                ::waitpid(last, nullptr, 0);
            sink.silentAfter(sink.recorded(), 20);
            pauseUpTo(20ms);
            return true;
        },
        [&] {
            return (last = Spawn({"paplay", "--device=" + sink.name(), file})) > 0;
        });
    if (last > 0)
        ::waitpid(last, nullptr, 0);
    std::remove(file.c_str());
}

void StopToSilence(benchmark::State& state)
{
    PlayerRig rig("jt6_bench_stop");
    if (!rig.ok)
        return state.SkipWithError("no sound server: run under scripts/test-stack");
    const auto tone = jt6test::waveBytes(jt6test::sineTone(440, 2.0, 0.5));
    rig.player.OpenMemoryClip(true, false, tone.data(), tone.size(), ClipFormat::Wave);
    std::vector<double> samples;
    for (auto _ : state) {
        const std::size_t from = rig.sink.recorded();
        Clock::time_point heard;
        if (rig.player.StartPlayback() == 0 || !rig.sink.heardAfter(from, heard))
            return state.SkipWithError("the start was not heard");
        std::this_thread::sleep_for(100ms);
        pauseUpTo(100ms);
        rig.player.StopPlayback();
        // What the monitor delivers after the return, less the fragment in
        // flight, is what the sink played after it.
        const std::size_t atReturn = rig.sink.recorded() + kPerMs;
        const std::size_t end = rig.sink.silentAfter(atReturn > kPerMs ? atReturn - kPerMs : 0, 50);
        const double after = end > atReturn ? double(end - atReturn) / kPerMs : 0.0;
        state.SetIterationTime(after / 1000.0);
        samples.push_back(after);
        rig.player.WaitUntilIdle(5s);
    }
    jt6bench::ReportLatencies(state, samples);
}

// Context switches of the player's thread (the sound server loop's).
long playerThreadSwitches()
{
    long total = 0;
    DIR* dir = ::opendir("/proc/self/task");
    if (!dir)
        return -1;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string task = std::string("/proc/self/task/") + entry->d_name;
        std::string name;
        std::getline(std::ifstream(task + "/comm"), name);
        if (name != "jt6-audio")
            continue;
        std::ifstream status(task + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::stol(line.substr(line.find(':') + 1));
    }
    ::closedir(dir);
    return total;
}

double processCpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void Cost(benchmark::State& state)
{
    Sink sink("jt6_bench_cost", false); // no recorder thread: only the player runs
    ::setenv("PULSE_SINK", sink.name().c_str(), 1);
    const auto tone = jt6test::waveBytes(jt6test::sineTone(440, 10.8, 0.5));
    const std::string file = clipFile(tone, "_long.wav");
    PulsePlayer player;
    if (player.OpenMemoryClip(true, false, tone.data(), tone.size(), ClipFormat::Wave) == 0
        || player.StartPlayback() == 0 || !player.WaitUntilIdle(20s))
        return state.SkipWithError("no sound server: run under scripts/test-stack");
    for (auto _ : state) {
        const long playing0 = playerThreadSwitches();
        const double cpu0 = processCpuMs();
        const auto t0 = Clock::now();
        player.StartPlayback();
        player.WaitUntilIdle(20s);
        const long playing1 = playerThreadSwitches();
        const double ours = processCpuMs() - cpu0;
        const double wall = ms(Clock::now() - t0);

        std::this_thread::sleep_for(200ms); // the server's last notices
        const long a = playerThreadSwitches();
        std::this_thread::sleep_for(2s);
        const long b = playerThreadSwitches();

        const pid_t pid = Spawn({"paplay", "--device=" + sink.name(), file});
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        const double paplay = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                              + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
        state.counters["cpu_pct"] = 100.0 * ours / wall;
        state.counters["paplay_cpu_pct"] = 100.0 * paplay / wall;
        state.counters["cpu_ratio"] = paplay > 0 ? ours / paplay : 0;
        state.counters["wakeups_per_s_playing"] = double(playing1 - playing0) * 1000.0 / wall;
        state.counters["wakeups_per_s_after"] = double(b - a) / 2.0;
    }
    std::remove(file.c_str());
}

} // namespace

BENCHMARK(StartIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(StartAfter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(25);
BENCHMARK(StartPlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(StartOverlapping)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(MinimalStream)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(Paplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(25);
BENCHMARK(StopToSilence)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(Cost)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
