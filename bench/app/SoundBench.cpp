// The real program's input-to-sound time: velkor-jt6 (as a fresh user starts
// it) plays on a null sink of its own under the test stack; our own XTest
// injection clicks the first Host sound (3600, "Come to the stage") or presses
// its first-start hotkey Num 1 (NumLock on), and the time runs from the moment
// the event leaves for the X server (CLOCK_MONOTONIC) to the arrival of the
// first non-silent samples from the sink's monitor, in 1 ms fragments.
//   Idle:     2.2 to 2.4 s after the last sound was stopped.
//   After:    0.1 to 2 s after the last sound was stopped.
//   Playing:  while the second Host sound plays; the new sound is told from
//             it by its waveform, taken from the idle starts.
// References in the same run, each on a null sink of its own of the same
// server: a minimal libpulse stream opened at the trigger, and paplay
// spawned at the trigger, playing a 0.5 s tone. Needs an X server with a
// window manager, a session bus and PulseAudio (make bench runs it under
// scripts/test-stack); about a minute.
#include "bench/app/ProgramRun.h"
#include "bench/app/XTestInput.h"
#include "bench/platform/audio/LatencyReport.h"
#include "bench/platform/audio/MonitoredSink.h"
#include "tests/platform/audio/WaveBytes.h"
#include "tests/support/x11/WindowWatch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sys/wait.h>
#include <thread>

using namespace std::chrono_literals;
using namespace jt6bench;
using Clock = std::chrono::steady_clock;

namespace {

// Where things are in the main window, from its layout (res/ui/layout/mainwnd.xml):
// the first two sound buttons of the Host tab and the stop button.
struct Point {
    int x, y;
};
constexpr Point kFirstSound{101, 119};
constexpr Point kSecondSound{256, 119};
constexpr Point kStop{40, 466};
constexpr std::uint32_t kKeypad1 = 0xffb1;
// The clips fade in, so the first sample of one is told from the null sink's
// digital silence by a low threshold (about -72 dB of full scale).
constexpr int kSilence = 8;

// The new sound's waveform from its first non-silent sample. While another
// sound plays, the part from kMatchFrom to kMatchTo is looked for: the sound
// that played before has faded out by then (what the sink had mixed ahead,
// then the fade), and the new one is past its own fade-in.
constexpr std::size_t kMatchFrom = 20 * kPerMs;
constexpr std::size_t kMatchTo = 40 * kPerMs;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::mt19937& Random()
{
    static std::mt19937 r(11);
    return r;
}
void PauseBetween(std::chrono::milliseconds least, std::chrono::milliseconds most)
{
    std::this_thread::sleep_for(least + std::chrono::milliseconds(Random()() % (most - least).count()));
}

// The program on its sink, with the injector beside it.
class Rig {
public:
    Rig() : programSink_("jt6_bench_program"), input_(x_)
    {
        if (!programSink_.ok() || !watch_.Connected() || !input_.Ready())
            return;
        ::setenv("PULSE_SINK", programSink_.name().c_str(), 1);
        if (!program_.StartAndWaitShown(watch_, 30s)) {
            std::cerr << "velkor-jt6 did not show its window; its output:\n" << program_.Log() << '\n';
            return;
        }
        std::this_thread::sleep_for(1500ms); // its start-up timers run out
        ok_ = input_.EnsureNumLock();
    }

    bool Ok() const { return ok_; }
    MonitoredSink& Sink() { return programSink_; }

    // Clicks point `at` of the program's window; the time of the press.
    Clock::time_point ClickAt(Point at)
    {
        int x = at.x, y = at.y;
        if (!input_.ToScreen(program_.Window(), x, y))
            return {};
        input_.MoveTo(x, y);
        return input_.Click();
    }
    Clock::time_point Trigger(bool hotkey) { return hotkey ? input_.Tap(kKeypad1) : ClickAt(kFirstSound); }

    // Stops what plays and waits until the sink is silent.
    void StopAndWaitSilent()
    {
        ClickAt(kStop);
        programSink_.silentAfter(programSink_.recorded(), 20);
    }

    // The first sound's waveform as heard; empty until an idle start kept it.
    std::vector<int16_t> onset;

private:
    MonitoredSink programSink_;
    jt6test::WindowWatch watch_;
    ProgramRun program_{ProgramLaunch{JT6_PROGRAM, "VELKOR JT6", {}}};
    jt6test::XConnection x_;
    XTestInput input_;
    bool ok_ = false;
};

std::unique_ptr<Rig> rig;

bool Ready(benchmark::State& state)
{
    if (!rig->Ok())
        state.SkipWithError("needs the test stack (X server, PulseAudio) and XTest: run under scripts/test-stack");
    return rig->Ok();
}

// The index of the first non-silent sample from `from` on.
std::size_t OnsetFrom(const std::vector<int16_t>& s, std::size_t from)
{
    for (std::size_t i = from; i < s.size(); ++i)
        if (std::abs(int(s[i])) > kSilence)
            return i;
    return s.size();
}

// A start from silence: the trigger, then the first sound at the sink.
bool TimeFromSilence(benchmark::State& state, bool hotkey, std::vector<double>& samples)
{
    MonitoredSink& sink = rig->Sink();
    const std::size_t from = sink.recorded();
    const Clock::time_point sent = rig->Trigger(hotkey);
    Clock::time_point heard;
    if (sent == Clock::time_point{} || !sink.heardAfter(from, heard, kSilence)) {
        state.SkipWithError("the input was not heard");
        return false;
    }
    state.SetIterationTime(std::chrono::duration<double>(heard - sent).count());
    samples.push_back(Ms(heard - sent));
    if (rig->onset.empty()) {
        const std::vector<int16_t> s = sink.samplesFrom(from, 2000 * kPerMs);
        const std::size_t at = OnsetFrom(s, 0);
        if (at + kMatchTo <= s.size())
            rig->onset.assign(s.begin() + long(at), s.begin() + long(at + kMatchTo));
    }
    return true;
}

// Starts from silence, `least` to `most` after the last sound was stopped.
void FromSilence(benchmark::State& state, bool hotkey, std::chrono::milliseconds least, std::chrono::milliseconds most)
{
    if (!Ready(state))
        return;
    std::vector<double> samples;
    for (auto _ : state) {
        rig->StopAndWaitSilent();
        PauseBetween(least, most);
        if (!TimeFromSilence(state, hotkey, samples))
            return;
    }
    rig->StopAndWaitSilent();
    ReportLatencies(state, samples);
}

// Normalized correlation of the onset's later part with the recording at `at`.
double MatchAt(const std::vector<int16_t>& s, std::size_t at, const std::vector<int16_t>& onset)
{
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = kMatchFrom; i < kMatchTo; ++i) {
        const double a = s[at + i], b = onset[i];
        xy += a * b;
        xx += a * a;
        yy += b * b;
    }
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

void Playing(benchmark::State& state, bool hotkey)
{
    if (!Ready(state))
        return;
    if (rig->onset.empty())
        return state.SkipWithError("no idle start gave the sound's waveform");
    MonitoredSink& sink = rig->Sink();
    std::vector<double> samples;
    for (auto _ : state) {
        rig->StopAndWaitSilent();
        std::size_t from = sink.recorded();
        Clock::time_point heard;
        rig->ClickAt(kSecondSound);
        if (!sink.heardAfter(from, heard, kSilence))
            return state.SkipWithError("the second sound was not heard");
        PauseBetween(100ms, 400ms);
        from = sink.recorded();
        const Clock::time_point sent = rig->Trigger(hotkey);
        // Looked for as the samples arrive, so that the time a match completes
        // less the matched length is when the onset arrived.
        std::size_t next = 0;
        bool found = false;
        for (std::size_t fragment = 1; fragment <= 500 && !found; ++fragment) {
            const std::vector<int16_t> s = sink.samplesFrom(from, fragment * kPerMs);
            const Clock::time_point arrived = Clock::now();
            for (; next + kMatchTo <= s.size(); ++next)
                if (MatchAt(s, next, rig->onset) > 0.95) {
                    heard = arrived - std::chrono::microseconds((s.size() - next) * 1000 / kPerMs);
                    found = true;
                    break;
                }
        }
        if (!found)
            return state.SkipWithError("the new sound was not found over the one that played");
        state.SetIterationTime(std::chrono::duration<double>(heard - sent).count());
        samples.push_back(Ms(heard - sent));
    }
    rig->StopAndWaitSilent();
    ReportLatencies(state, samples);
}

const std::vector<int16_t>& Tone()
{
    static const std::vector<int16_t> tone = jt6test::sineTone(440, 0.5, 0.5);
    return tone;
}

// Times `start` from its call to the first sound at `sink`.
void Reference(benchmark::State& state, MonitoredSink& sink, const std::function<bool()>& start,
               const std::function<void()>& settle)
{
    if (!sink.ok())
        return state.SkipWithError("no sound server: run under scripts/test-stack");
    std::vector<double> samples;
    for (auto _ : state) {
        settle();
        sink.silentAfter(sink.recorded(), 20);
        PauseBetween(1ms, 20ms);
        const std::size_t from = sink.recorded();
        const Clock::time_point sent = Clock::now();
        Clock::time_point heard;
        if (!start() || !sink.heardAfter(from, heard, kSilence))
            return state.SkipWithError("the reference was not heard");
        state.SetIterationTime(std::chrono::duration<double>(heard - sent).count());
        samples.push_back(Ms(heard - sent));
    }
    settle();
    ReportLatencies(state, samples);
}

void MinimalStream(benchmark::State& state)
{
    MonitoredSink sink("jt6_bench_program_minimal");
    Reference(
        state, sink, [&] { return PlayMinimalStream(sink.name(), Tone().data(), Tone().size()); }, [] {});
}

void Paplay(benchmark::State& state)
{
    MonitoredSink sink("jt6_bench_program_paplay");
    const std::string file = "/tmp/jt6_program_bench_" + std::to_string(::getpid()) + ".wav";
    const std::vector<unsigned char> bytes = jt6test::waveBytes(Tone());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    pid_t last = -1;
    Reference(
        state, sink,
        [&] {
            return (last = Spawn({"paplay", "--device=" + sink.name(), file})) > 0;
        },
        [&] {
            if (last > 0)
                ::waitpid(last, nullptr, 0);
            last = -1;
        });
    std::remove(file.c_str());
}

void ClickIdle(benchmark::State& state) { FromSilence(state, false, 2200ms, 2400ms); }
void HotkeyIdle(benchmark::State& state) { FromSilence(state, true, 2200ms, 2400ms); }
void ClickAfter(benchmark::State& state) { FromSilence(state, false, 100ms, 2000ms); }
void HotkeyAfter(benchmark::State& state) { FromSilence(state, true, 100ms, 2000ms); }
void ClickPlaying(benchmark::State& state) { Playing(state, false); }
void HotkeyPlaying(benchmark::State& state) { Playing(state, true); }

} // namespace

BENCHMARK(ClickIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(HotkeyIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(ClickAfter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(HotkeyAfter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ClickPlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(HotkeyPlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(MinimalStream)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Paplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    rig = std::make_unique<Rig>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rig.reset();
    return 0;
}
