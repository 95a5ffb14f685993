// How soon a start is heard and a stop falls silent, and what the player costs
// while it plays and after, beside a minimal libpulse stream opened at the
// trigger and paplay, in the same run on null sinks of one server (make bench,
// under scripts/test-stack). Every latency is taken from the call (or the
// spawn) to the first non-silent samples recorded from the sink's monitor in
// 1 ms fragments.
//   StartIdle:     the player has played before and is idle (no stream open).
//   StartAfter:    0.1 to 2 s after a clip ended.
//   StartPlaying:  while a clip plays (the start fades it out).
//   MinimalStream: pa_simple stream opened at the trigger, the clip written.
//   Paplay:        paplay started on the clip in a file.
//   StopToSilence: from the return of StopPlayback to the last sound heard.
//   Cost:          CPU while a 3 s clip plays, against paplay playing it;
//                  wake-ups of the player's thread in the 2 s after it ended.
#include "platform/audio/PulsePlayer.h"
#include "tests/platform/audio/WaveBytes.h"
#include "tests/support/SinkRecorder.h"

#include <benchmark/benchmark.h>
#include <pulse/simple.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace std::chrono_literals;
using libQVAudio::ClipFormat;
using libQVAudio::PulsePlayer;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kPerMs = 48;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void report(benchmark::State& state, std::vector<double> samples)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p10_ms"] = samples[samples.size() / 10];
    state.counters["p90_ms"] = samples[samples.size() * 9 / 10];
    state.counters["max_ms"] = samples.back();
}

// A null sink of its own on the stack's server, recorded from its monitor.
class Sink {
public:
    // Records its monitor unless `record` is false.
    explicit Sink(const std::string& name, bool record = true) : name_(name + "_" + std::to_string(::getpid()))
    {
        const std::string command =
            "pactl load-module module-null-sink sink_name=" + name_ + " rate=48000 channels=2 norewinds=1 2>/dev/null";
        if (FILE* out = ::popen(command.c_str(), "r")) {
            if (std::fscanf(out, "%ld", &module_) != 1)
                module_ = -1;
            ::pclose(out);
        }
        if (module_ >= 0 && !record)
            ok_ = true;
        else if (module_ >= 0 && recorder_.start())
            ok_ = recorder_.waitUntil([](const std::vector<int16_t>& s) { return s.size() >= 100 * kPerMs; }, 10s);
    }
    ~Sink()
    {
        recorder_.stop();
        if (module_ >= 0)
            (void)std::system(("pactl unload-module " + std::to_string(module_)).c_str());
    }
    bool ok() const { return ok_; }
    const std::string& name() const { return name_; }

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
    // Waits for sound after sample `from`; the time it arrived.
    bool heardAfter(std::size_t from, Clock::time_point& at)
    {
        const bool heard = recorder_.waitUntil(
            [&](const std::vector<int16_t>& s) {
                for (std::size_t i = from; i < s.size(); ++i)
                    if (std::abs(int(s[i])) > 1600)
                        return true;
                return false;
            },
            5s);
        at = Clock::now();
        return heard;
    }
    // Waits until `ms` of silence follow the last sound after `from`; the
    // index just past that sound.
    std::size_t silentAfter(std::size_t from, std::size_t quietMs)
    {
        std::size_t end = from;
        recorder_.waitUntil(
            [&](const std::vector<int16_t>& s) {
                for (std::size_t i = std::max(from, end); i < s.size(); ++i)
                    if (std::abs(int(s[i])) > 30)
                        end = i + 1;
                return s.size() >= end + quietMs * kPerMs;
            },
            5s);
        return end;
    }

private:
    std::string name_;
    long module_ = -1;
    jt6test::SinkRecorder recorder_{name_, 48};
    bool ok_ = false;
};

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
    report(state, samples);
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

void StartPlaying(benchmark::State& state)
{
    PlayerRig rig("jt6_bench_playing");
    if (!rig.ok)
        return state.SkipWithError("no sound server: run under scripts/test-stack");
    // The clip plays at a quarter of full scale, so that the first samples
    // of the new start are what crosses the threshold.
    rig.player.SetOutputVolume(60, 60);
    std::vector<double> samples;
    for (auto _ : state) {
        rig.player.SetOutputVolume(60, 60);
        rig.player.StartPlayback();
        std::this_thread::sleep_for(50ms);
        pauseUpTo(100ms);
        rig.player.SetOutputVolume(100, 100);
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
    report(state, samples);
}

void MinimalStream(benchmark::State& state)
{
    Sink sink("jt6_bench_minimal");
    if (!sink.ok())
        return state.SkipWithError("no sound server: run under scripts/test-stack");
    const auto& bytes = clipBytes();
    const pa_sample_spec spec{PA_SAMPLE_S16LE, 48000, 1};
    // The server's defaults but for prebuffering: it plays from the first write.
    pa_buffer_attr attr{};
    attr.maxlength = attr.tlength = attr.minreq = attr.fragsize = static_cast<uint32_t>(-1);
    attr.prebuf = 0;
    measure(
        state, sink,
        [&] {
            sink.silentAfter(sink.recorded(), 20);
            pauseUpTo(20ms);
            return true;
        },
        [&] {
            int error = 0;
            pa_simple* s = pa_simple_new(nullptr, "minimal", PA_STREAM_PLAYBACK, sink.name().c_str(), "clip", &spec,
                                         nullptr, &attr, &error);
            if (!s)
                return false;
            const bool ok = pa_simple_write(s, bytes.data() + 44, bytes.size() - 44, &error) == 0;
            std::thread([s] {
                int e = 0;
                pa_simple_drain(s, &e);
                pa_simple_free(s);
            }).detach();
            return ok;
        });
}

// Starts a program; its pid, or -1.
pid_t spawn(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    return ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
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
            return (last = spawn({"paplay", "--device=" + sink.name(), file})) > 0;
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
    report(state, samples);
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
    const auto tone = jt6test::waveBytes(jt6test::sineTone(440, 3.0, 0.5));
    const std::string file = clipFile(tone, "_long.wav");
    PulsePlayer player;
    if (player.OpenMemoryClip(true, false, tone.data(), tone.size(), ClipFormat::Wave) == 0
        || player.StartPlayback() == 0 || !player.WaitUntilIdle(10s))
        return state.SkipWithError("no sound server: run under scripts/test-stack");
    for (auto _ : state) {
        const double cpu0 = processCpuMs();
        const auto t0 = Clock::now();
        player.StartPlayback();
        player.WaitUntilIdle(10s);
        const double ours = processCpuMs() - cpu0;
        const double wall = ms(Clock::now() - t0);

        std::this_thread::sleep_for(200ms); // the server's last notices
        const long a = playerThreadSwitches();
        std::this_thread::sleep_for(2s);
        const long b = playerThreadSwitches();

        const pid_t pid = spawn({"paplay", "--device=" + sink.name(), file});
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        const double paplay = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                              + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
        state.counters["cpu_pct"] = 100.0 * ours / wall;
        state.counters["paplay_cpu_pct"] = 100.0 * paplay / wall;
        state.counters["cpu_ratio"] = paplay > 0 ? ours / paplay : 0;
        state.counters["wakeups_per_s_after"] = double(b - a) / 2.0;
    }
    std::remove(file.c_str());
}

} // namespace

BENCHMARK(StartIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(StartAfter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(25);
BENCHMARK(StartPlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(MinimalStream)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(Paplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(25);
BENCHMARK(StopToSilence)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(Cost)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
