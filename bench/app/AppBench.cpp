// velkor-jt6 as a user starts it, beside a bare Qt frameless window of the
// same size measured in the same run (and, for the start, a bare xcb window):
// the time from the spawn to the map request and to the first paint, the
// instructions to the map request (both also for boards of 10x and 100x the
// sounds), resident memory once started, and
// wake-ups while idle.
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
constexpr auto kPaintTimeout = 5s;
// Time a shown program is left alone before it is measured: its start-up
// timers run out and the window manager is done with the new window.
constexpr auto kSettle = 1500ms;

const ProgramLaunch kProgram{JT6_PROGRAM, "VELKOR JT6", {}};
const ProgramLaunch kBare{JT6_BARE_WINDOW, "jt6 bare window", {"jt6 bare window"}};
const ProgramLaunch kBareXcb{JT6_BARE_XCB_WINDOW, "jt6 bare xcb window", {"jt6 bare xcb window"}};
// velkor-jt6 with 10 and 100 times the sounds in each tab.
const ProgramLaunch kBoardX10{JT6_BOARD_X10, "VELKOR JT6", {}};
const ProgramLaunch kBoardX100{JT6_BOARD_X100, "VELKOR JT6", {}};

// The programs of the start-up figures, with their names in the counters.
const ProgramLaunch kStartPrograms[] = {kProgram, kBare, kBareXcb, kBoardX10, kBoardX100};
const char* const kStartNames[] = {"jt6", "qt", "xcb", "x10", "x100"};
constexpr int kStartCount = int(std::size(kStartPrograms));

int EnvCount(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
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

// The value below which a share `q` of the sorted `values` lies.
double Quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const std::size_t low = std::size_t(at);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - double(low));
}

double Median(std::vector<double> values) { return Quantile(std::move(values), 0.5); }

struct Spread {
    std::vector<double> map, paint;
};

void ReportSpread(benchmark::State& state, const std::string& name, const Spread& spread)
{
    state.counters[name + "_map_ms"] = Quantile(spread.map, 0.5);
    state.counters[name + "_map_q1"] = Quantile(spread.map, 0.25);
    state.counters[name + "_map_q3"] = Quantile(spread.map, 0.75);
    state.counters[name + "_paint_ms"] = Quantile(spread.paint, 0.5);
    state.counters[name + "_paint_q1"] = Quantile(spread.paint, 0.25);
    state.counters[name + "_paint_q3"] = Quantile(spread.paint, 0.75);
}

// Process start to the map request and to the first pixels put into the
// window (noted by MapProbe inside each process), JT6_BENCH_STARTS starts of
// velkor-jt6, the bare Qt window, the bare xcb window and the boards of 10x
// and 100x the sounds, in an order that rotates from round to round so that
// all of them see the same machine load.
void BM_StartToMapAndFirstPaint(benchmark::State& state)
{
    WindowWatch watch;
    if (!Connected(state, watch))
        return;
    const int starts = EnvCount("JT6_BENCH_STARTS", 15);
    for (auto _ : state) {
        Spread spread[kStartCount];
        int unseenPaints[kStartCount] = {};
        // One round first, not counted: it loads the libraries into the page cache.
        for (int round = -1; round < starts; ++round) {
            for (int turn = 0; turn < kStartCount; ++turn) {
                const int which = (turn + round + kStartCount) % kStartCount;
                ProgramRun run(kStartPrograms[which]);
                const bool painted = run.StartAndWaitPainted(JT6_MAP_PROBE, kPaintTimeout);
                const ProbeTimes times = run.Probed();
                if (times.mapMs <= 0) {
                    std::cerr << kStartPrograms[which].path << ": no map request; its output:\n" << run.Log() << '\n';
                    state.SkipWithError("a program did not map its window");
                    return;
                }
                // A start whose first paint the probe did not see in time
                // (now and then the bare Qt window's, cause not found yet)
                // is counted apart and left out of the figures.
                if (!painted)
                    ++unseenPaints[which];
                if (round >= 0 && painted) {
                    spread[which].map.push_back(times.mapMs);
                    spread[which].paint.push_back(times.paintMs);
                }
                run.Stop();
            }
        }
        for (int which = 0; which < kStartCount; ++which) {
            ReportSpread(state, kStartNames[which], spread[which]);
            state.counters[std::string(kStartNames[which]) + "_unseen_paints"] = unseenPaints[which];
        }
        const double jt6Map = Median(spread[0].map);
        const double mapRatio = jt6Map / Median(spread[1].map);
        const double paintRatio = Median(spread[0].paint) / Median(spread[1].paint);
        const double x100Ratio = Median(spread[4].map) / jt6Map;
        state.SetIterationTime(jt6Map / 1000.0);
        state.counters["map_ratio_qt"] = mapRatio;
        state.counters["paint_ratio_qt"] = paintRatio;
        state.counters["x10_map_ratio"] = Median(spread[3].map) / jt6Map;
        state.counters["x100_map_ratio"] = x100Ratio;
        state.SetLabel(std::to_string(starts)
                       + " starts each; map <= 1.2x bare Qt: " + (mapRatio <= 1.2 ? "met" : "MISSED")
                       + ", first paint <= 1.3x: " + (paintRatio <= 1.3 ? "met" : "MISSED")
                       + ", 100x board's map <= 1.5x: " + (x100Ratio <= 1.5 ? "met" : "MISSED"));
    }
}
BENCHMARK(BM_StartToMapAndFirstPaint)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Instructions from the start to the map request, counted by callgrind on
// the main thread and on all threads together, with MapProbe ending each
// program at its map request: a figure that repeats from run to run whatever
// the machine's load. The same programs as the start-up times.
void BM_InstructionsToMap(benchmark::State& state)
{
    WindowWatch watch;
    if (!Connected(state, watch))
        return;
    for (auto _ : state) {
        Instructions instructions[kStartCount];
        for (int which = 0; which < kStartCount; ++which) {
            ProgramRun run(kStartPrograms[which]);
            instructions[which] = run.InstructionsToMap(JT6_MAP_PROBE, std::chrono::minutes(5));
            if (instructions[which].mainThread <= 0) {
                std::cerr << kStartPrograms[which].path << " under callgrind:\n" << run.Log() << '\n';
                state.SkipWithError("callgrind gave no count (is valgrind installed?)");
                return;
            }
            state.counters[std::string(kStartNames[which]) + "_main_Minstr"] = instructions[which].mainThread / 1e6;
            state.counters[std::string(kStartNames[which]) + "_all_Minstr"] = instructions[which].allThreads / 1e6;
        }
        state.counters["main_ratio_qt"] = instructions[0].mainThread / instructions[1].mainThread;
        state.counters["x100_main_ratio"] = instructions[4].mainThread / instructions[0].mainThread;
    }
}
BENCHMARK(BM_InstructionsToMap)->Iterations(1)->Unit(benchmark::kMillisecond);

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
