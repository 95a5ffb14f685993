#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct pa_simple;

namespace jt6test {

// Records what a PulseAudio sink plays, from its monitor source (or what a
// source records), as mono 16-bit samples at 48 kHz, on a thread of its own
// from start() to stop().
// The sink defaults to the test stack's null sink (JT6_TEST_SINK). The server
// delivers the recording in fragments of `fragmentFrames` (20 ms by default);
// smaller fragments see a sound sooner at the cost of more wake-ups.
class SinkRecorder {
public:
    // A source recorded as it is, not a sink's monitor.
    struct Source {
        std::string name;
    };

    explicit SinkRecorder(std::string sink = defaultSink(), std::size_t fragmentFrames = 960);
    explicit SinkRecorder(Source source, std::size_t fragmentFrames = 960);
    ~SinkRecorder();
    SinkRecorder(const SinkRecorder&) = delete;
    SinkRecorder& operator=(const SinkRecorder&) = delete;

    // Connects to the server and starts recording; false when the server or
    // the sink's monitor cannot be reached.
    bool start();
    // Stops recording and returns every sample recorded since start().
    std::vector<int16_t> stop();
    // Blocks until `done` holds for the samples recorded so far (asked again as
    // each block arrives) or `timeout` has passed; true when it held.
    bool waitUntil(const std::function<bool(const std::vector<int16_t>&)>& done, std::chrono::milliseconds timeout);
    // How many samples were recorded so far.
    std::size_t recorded();
    // Waits up to `timeout` until something loud (above 1000) was recorded at
    // or after `from` and `seconds` more after it; the recording so far (also
    // on time-out, so that a test can check for silence).
    std::vector<int16_t> recordSound(std::size_t from, double seconds, std::chrono::milliseconds timeout);

    static std::string defaultSink();

private:
    void run();

    std::string source_;
    std::size_t fragmentFrames_;
    pa_simple* stream_ = nullptr;
    std::atomic<bool> running_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<int16_t> samples_; // guarded by mutex_
};

// Root mean square of a run of samples, in full-scale units (0..1).
double rms(const std::vector<int16_t>& samples, std::size_t from = 0, std::size_t count = SIZE_MAX);

// Index of the first sample whose magnitude exceeds threshold (full scale 1.0),
// or samples.size() when there is none.
std::size_t firstAbove(const std::vector<int16_t>& samples, double threshold);

} // namespace jt6test
