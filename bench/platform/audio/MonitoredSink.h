#pragma once

#include "tests/support/SinkRecorder.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace jt6bench {

// Samples per millisecond at the sinks' 48 kHz.
constexpr std::size_t kPerMs = 48;

// A null sink of a benchmark's own on the stack's server (no rewinds, so that
// its monitor hears a stream from its first sample), recorded from its
// monitor in 1 ms fragments. Unloaded again when the object goes away.
class MonitoredSink {
public:
    // `name` gets the process id appended; the monitor is recorded unless
    // `record` is false.
    explicit MonitoredSink(const std::string& name, bool record = true);
    ~MonitoredSink();
    MonitoredSink(const MonitoredSink&) = delete;
    MonitoredSink& operator=(const MonitoredSink&) = delete;

    // The sink is loaded and, when recorded, its monitor delivers.
    bool ok() const { return ok_; }
    const std::string& name() const { return name_; }

    // Samples recorded so far.
    std::size_t recorded();
    // Waits for a sample above `threshold` (a twentieth of full scale unless
    // told) after sample `from`; `at` is when the fragment holding it arrived.
    bool heardAfter(std::size_t from, std::chrono::steady_clock::time_point& at, int threshold = 1600);
    // Waits until `quietMs` of silence follow the last sound after `from`;
    // the index just past that sound.
    std::size_t silentAfter(std::size_t from, std::size_t quietMs);
    // Waits until `count` samples after `from` are recorded and returns them
    // (fewer when the wait runs out).
    std::vector<int16_t> samplesFrom(std::size_t from, std::size_t count);

private:
    std::string name_;
    long module_ = -1;
    jt6test::SinkRecorder recorder_;
    bool ok_ = false;
};

// A minimal libpulse stream (pa_simple, the server's buffering but no
// prebuffering) opened on `sink` and given 16-bit mono 48 kHz `samples`; it
// drains and closes on a thread of its own. False when it cannot be opened.
bool PlayMinimalStream(const std::string& sink, const int16_t* samples, std::size_t count);

// Starts a program found on PATH; its pid, or -1.
pid_t Spawn(const std::vector<std::string>& args);

} // namespace jt6bench
