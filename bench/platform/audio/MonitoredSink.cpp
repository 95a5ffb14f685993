/*
 * Loads a null sink through pactl and answers questions about its sound by running predicates over
 * the recorder's growing sample vector. Positions are indexes into that vector, so a caller notes
 * recorded() before a trigger and passes it on as `from`. The waits give up after 5 s. Helpers
 * start the rival players that are measured against the same kind of sink.
 */
#include "bench/platform/audio/MonitoredSink.h"

#include <pulse/simple.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace std::chrono_literals;

namespace jt6bench {

MonitoredSink::MonitoredSink(const std::string& name, bool record)
    : name_(name + "_" + std::to_string(::getpid())), recorder_(name_, kPerMs)
{
    const std::string command =
        "pactl load-module module-null-sink sink_name=" + name_ + " rate=48000 channels=2 norewinds=1 2>/dev/null";
    if (FILE* out = ::popen(command.c_str(), "r")) {
        if (std::fscanf(out, "%ld", &module_) != 1)
            module_ = -1;
        ::pclose(out);
    }
    // An unrecorded sink needs only its module; a recorded one must also deliver 100 * 48 = 4800
    // samples within 10 s.
    if (module_ >= 0 && !record)
        ok_ = true;
    else if (module_ >= 0 && recorder_.start())
        ok_ = recorder_.waitUntil([](const std::vector<int16_t>& s) { return s.size() >= 100 * kPerMs; }, 10s);
}

MonitoredSink::~MonitoredSink()
{
    // Recording stops first, while the monitor it reads from still exists.
    recorder_.stop();
    if (module_ >= 0)
        (void)std::system(("pactl unload-module " + std::to_string(module_)).c_str());
}

std::size_t MonitoredSink::recorded()
{
    std::size_t n = 0;
    // The predicate accepts at once, so this takes the current size without waiting for more.
    recorder_.waitUntil(
        [&](const std::vector<int16_t>& s) {
            n = s.size();
            return true;
        },
        0ms);
    return n;
}

bool MonitoredSink::heardAfter(std::size_t from, std::chrono::steady_clock::time_point& at, int threshold)
{
    const bool heard = recorder_.waitUntil(
        [&](const std::vector<int16_t>& s) {
            for (std::size_t i = from; i < s.size(); ++i)
                if (std::abs(int(s[i])) > threshold)
                    return true;
            return false;
        },
        5s);
    // Set after a timeout too, so `at` means something only when the result is true.
    at = std::chrono::steady_clock::now();
    return heard;
}

std::size_t MonitoredSink::silentAfter(std::size_t from, std::size_t quietMs)
{
    std::size_t end = from;
    recorder_.waitUntil(
        [&](const std::vector<int16_t>& s) {
            // `end` outlives each call of the predicate, so sound found earlier isn't scanned
            // again. With the last sound at index 4799, `end` is 4800 and 20 ms of quiet need 4800
            // + 960 = 5760 samples.
            for (std::size_t i = std::max(from, end); i < s.size(); ++i)
                if (std::abs(int(s[i])) > 30)
                    end = i + 1;
            return s.size() >= end + quietMs * kPerMs;
        },
        5s);
    return end;
}

std::vector<int16_t> MonitoredSink::samplesFrom(std::size_t from, std::size_t count)
{
    std::vector<int16_t> out;
    recorder_.waitUntil(
        [&](const std::vector<int16_t>& s) {
            const std::size_t end = std::min(s.size(), from + count);
            // Both ends are clamped: with 120 samples, `from` 100 and `count` 50 copy 20, and
            // `from` 200 copies none.
            out.assign(s.begin() + long(std::min(from, end)), s.begin() + long(end));
            return out.size() == count;
        },
        5s);
    return out;
}

bool PlayMinimalStream(const std::string& sink, const int16_t* samples, std::size_t count)
{
    const pa_sample_spec spec{PA_SAMPLE_S16LE, 48000, 1};
    pa_buffer_attr attr{};
    attr.maxlength = attr.tlength = attr.minreq = attr.fragsize = static_cast<uint32_t>(-1);
    attr.prebuf = 0; // plays from the first write
    int error = 0;
    pa_simple* s =
        pa_simple_new(nullptr, "minimal", PA_STREAM_PLAYBACK, sink.c_str(), "clip", &spec, nullptr, &attr, &error);
    if (!s)
        return false;
    const bool ok = pa_simple_write(s, samples, count * sizeof(int16_t), &error) == 0;
    // The thread takes over the stream and frees it after the drain, even when the write failed,
    // so the caller isn't held until the clip ends.
    std::thread([s] {
        int e = 0;
        pa_simple_drain(s, &e);
        pa_simple_free(s);
    }).detach();
    return ok;
}

pid_t Spawn(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    // The pointers borrow from `args`, which outlives the spawn call.
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    return ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

} // namespace jt6bench
