// What importing a user's sound file costs: wall time and the memory it peaks
// at, for a file of one minute and one of the ten minutes accepted, both 44.1
// kHz stereo FLAC (decoded, mixed, converted to 48 kHz, levelled). "Sweep" is
// a steady tone the levelling passes once; "Plucks" has the sharp onsets that
// make the limiter work and the loudness be measured again. Each import runs
// in a child process so that its peak resident size is its own.
#include "platform/audio/SoundImport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A FLAC file of `seconds` made by sox with `synth` arguments; empty on failure.
std::string makeFile(const char* name, int seconds, const std::string& synth)
{
    const std::string path = "/tmp/jt6_import_bench_" + std::to_string(::getpid()) + name + ".flac";
    const std::string command =
        "sox -n -r 44100 -c 2 " + path + " synth " + std::to_string(seconds) + " " + synth + " 2>/dev/null";
    return std::system(command.c_str()) == 0 ? path : std::string();
}

void import(benchmark::State& state, const char* name, const std::string& synth)
{
    const int seconds = static_cast<int>(state.range(0));
    const std::string path = makeFile(name, seconds, synth);
    if (path.empty())
        return state.SkipWithError("sox could not make the file");
    long peakKb = 0;
    for (auto _ : state) {
        const auto before = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(libQVAudio::ImportSoundFile(path).error == libQVAudio::ImportError::None ? 0 : 1);
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return state.SkipWithError("the import failed");
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    std::remove(path.c_str());
    state.counters["peak_MB"] = double(peakKb) / 1024;
    state.counters["audio_s"] = seconds;
}

void Sweep(benchmark::State& state) { import(state, "sweep", "sine 200-2000 sine 700-3500 vol 0.25"); }
void Plucks(benchmark::State& state) { import(state, "plucks", "pluck 220 pluck 330 tremolo 3 vol 0.9"); }

} // namespace

BENCHMARK(Sweep)->Arg(60)->Arg(600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Plucks)->Arg(60)->Arg(600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
