// velkor-jt6 as a user starts it, beside a bare Qt frameless window of the
// same size measured in the same run: the time from the spawn to the window
// being shown, resident memory once started, and wake-ups while idle.
// Needs an X server with a window manager and a session bus (make bench runs
// it under scripts/test-stack). JT6_BENCH_STARTS and JT6_BENCH_IDLE_SECONDS
// change the number of starts and the length of the idle period.
#include "bench/app/ProcStats.h"
#include "bench/app/ProgramRun.h"
#include "tests/support/x11/WindowWatch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace jt6bench;
using jt6test::WindowWatch;

namespace {

constexpr auto kShowTimeout = 30s;
// Time a shown program is left alone before it is measured: its start-up
// timers run out and the window manager is done with the new window.
constexpr auto kSettle = 1500ms;

const ProgramLaunch kProgram{JT6_PROGRAM, "VELKOR JT6", {}};
const ProgramLaunch kBare{JT6_BARE_WINDOW, "jt6 bare window", {"jt6 bare window"}};

int EnvCount(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MiB(long kib) { return double(kib) / 1024.0; }

bool Connected(benchmark::State& state, const WindowWatch& watch)
{
    if (!watch.Connected())
        state.SkipWithError("needs an X server (DISPLAY)");
    return watch.Connected();
}

// Starts the program and waits for its window; on failure the benchmark is
// skipped with the program's own output shown.
bool StartShown(benchmark::State& state, ProgramRun& run, WindowWatch& watch)
{
    if (run.StartAndWaitShown(watch, kShowTimeout))
        return true;
    std::cerr << run.Launch().path << ": no window after " << run.StartToShown().count() << " ms, "
              << (run.Ended() ? "the process had ended" : "the process still ran") << "; its output:\n"
              << run.Log() << '\n';
    state.SkipWithError("a program did not show its window");
    return false;
}

bool Settle(benchmark::State& state, ProgramRun& run)
{
    if (run.RunFor(kSettle))
        return true;
    std::cerr << "program output:\n" << run.Log() << '\n';
    state.SkipWithError("the program ended after showing its window");
    return false;
}

// Process start to main window shown, median of JT6_BENCH_STARTS starts of
// each program, taken in turns so that both see the same machine load.
void BM_StartToWindowShown(benchmark::State& state)
{
    WindowWatch watch;
    if (!Connected(state, watch))
        return;
    const int starts = EnvCount("JT6_BENCH_STARTS", 15);
    for (auto _ : state) {
        std::vector<double> program, bare;
        // One start of each first, not counted: it loads the libraries into the page cache.
        for (int i = -1; i < starts; ++i) {
            for (int turn = 0; turn < 2; ++turn) {
                const bool programTurn = (turn == 0) == (i % 2 == 0);
                ProgramRun run(programTurn ? kProgram : kBare);
                if (!StartShown(state, run, watch))
                    return;
                if (i >= 0)
                    (programTurn ? program : bare).push_back(run.StartToShown().count());
                run.Stop();
            }
        }
        const double programMs = Median(program), bareMs = Median(bare);
        state.SetIterationTime(programMs / 1000.0);
        state.counters["jt6_ms"] = programMs;
        state.counters["bare_ms"] = bareMs;
        state.counters["jt6_min_ms"] = *std::min_element(program.begin(), program.end());
        state.counters["bare_min_ms"] = *std::min_element(bare.begin(), bare.end());
        state.counters["ratio"] = programMs / bareMs;
        state.SetLabel(std::to_string(starts)
                       + " starts each; target ratio <= 1.3: " + (programMs <= 1.3 * bareMs ? "met" : "MISSED"));
    }
}
BENCHMARK(BM_StartToWindowShown)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Resident memory once the window is shown and the program has settled,
// median of three starts of each program.
void BM_ResidentMemory(benchmark::State& state)
{
    WindowWatch watch;
    if (!Connected(state, watch))
        return;
    for (auto _ : state) {
        std::vector<double> total[2], anon[2], file[2];
        for (int i = 0; i < 3; ++i) {
            for (int which = 0; which < 2; ++which) {
                ProgramRun run(which == 0 ? kProgram : kBare);
                if (!StartShown(state, run, watch) || !Settle(state, run))
                    return;
                ResidentMemory rss;
                if (!ReadResidentMemory(run.Pid(), rss)) {
                    state.SkipWithError("cannot read /proc/<pid>/status");
                    return;
                }
                total[which].push_back(MiB(rss.totalKiB));
                anon[which].push_back(MiB(rss.anonKiB));
                file[which].push_back(MiB(rss.fileKiB + rss.shmemKiB));
                run.Stop();
            }
        }
        const double delta = Median(total[0]) - Median(total[1]);
        state.counters["jt6_MiB"] = Median(total[0]);
        state.counters["bare_MiB"] = Median(total[1]);
        state.counters["delta_MiB"] = delta;
        state.counters["jt6_anon_MiB"] = Median(anon[0]);
        state.counters["bare_anon_MiB"] = Median(anon[1]);
        state.counters["jt6_file_MiB"] = Median(file[0]);
        state.counters["bare_file_MiB"] = Median(file[1]);
        state.SetLabel(std::string("target delta <= 15 MiB: ") + (delta <= 15 ? "met" : "MISSED"));
    }
}
BENCHMARK(BM_ResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Context switches of every thread over an idle period, per second: the
// program with nothing playing and no device, and the bare window beside it.
// The label lists every thread by name with its rate.
void BM_IdleWakeups(benchmark::State& state)
{
    WindowWatch watch;
    if (!Connected(state, watch))
        return;
    const int seconds = EnvCount("JT6_BENCH_IDLE_SECONDS", 5);
    for (auto _ : state) {
        double perSecond[2] = {0, 0};
        std::string breakdown;
        for (int which = 0; which < 2; ++which) {
            ProgramRun run(which == 0 ? kProgram : kBare);
            if (!StartShown(state, run, watch) || !Settle(state, run))
                return;
            const SwitchesByThread before = ReadThreadSwitches(run.Pid());
            if (!run.RunFor(std::chrono::seconds(seconds))) {
                state.SkipWithError("the program ended while idle");
                return;
            }
            const SwitchesByThread after = ReadThreadSwitches(run.Pid());
            breakdown += which == 0 ? "jt6:" : "; bare:";
            for (const auto& [name, now] : after) {
                const auto was = before.find(name);
                const long woke = now.switches - (was == before.end() ? 0 : was->second.switches);
                perSecond[which] += double(woke) / seconds;
                char item[96];
                std::snprintf(item, sizeof item, " %s%s=%.1f/s", name.c_str(),
                              now.threads > 1 ? ("(x" + std::to_string(now.threads) + ")").c_str() : "",
                              double(woke) / seconds);
                breakdown += item;
            }
            run.Stop();
        }
        state.counters["jt6_wakeups_per_s"] = perSecond[0];
        state.counters["bare_wakeups_per_s"] = perSecond[1];
        state.SetLabel(std::to_string(seconds) + " s; " + breakdown);
    }
}
BENCHMARK(BM_IdleWakeups)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
