/*
 * Captures a PulseAudio source into one growing buffer that tests can inspect while it fills.
 * start() opens the stream and launches a thread in run(), which appends blocks to samples_ under
 * mutex_ and signals arrived_. waitUntil() sleeps on that signal, and recordSound() builds on it.
 * stop() ends the thread and hands the buffer over for rms() and firstAbove() to measure.
 */
#include "tests/support/SinkRecorder.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace jt6test {

SinkRecorder::SinkRecorder(std::string sink, std::size_t fragmentFrames)
    : SinkRecorder(Source{std::move(sink) + ".monitor"}, fragmentFrames)
{}

SinkRecorder::SinkRecorder(Source source, std::size_t fragmentFrames)
    : source_(std::move(source.name)), fragmentFrames_(std::clamp<std::size_t>(fragmentFrames, 48, 960))
{}

SinkRecorder::~SinkRecorder()
{
    // running_ stays set even after run() has quit on a read error, so the thread is still joined;
    // destroying a joinable std::thread terminates the process.
    if (running_)
        stop();
}

std::string SinkRecorder::defaultSink()
{
    const char* sink = std::getenv("JT6_TEST_SINK");
    return sink ? sink : "jt6_null";
}

bool SinkRecorder::start()
{
    pa_sample_spec sampleFormat{};
    sampleFormat.format = PA_SAMPLE_S16LE;
    sampleFormat.rate = 48000;
    sampleFormat.channels = 1;
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(fragmentFrames_ * sizeof(int16_t)); // small, so stop() loses little
    int error = 0;
    stream_ = pa_simple_new(nullptr, "jt6-tests", PA_STREAM_RECORD, source_.c_str(), "recorder", &sampleFormat, nullptr,
                            &attr, &error);
    if (!stream_)
        return false;
    samples_.clear();
    // Set before the thread starts, since run() would otherwise see false and return at once.
    running_ = true;
    thread_ = std::thread([this] { run(); });
    return true;
}

void SinkRecorder::run()
{
    int16_t block[480];
    const std::size_t count = std::min<std::size_t>(480, fragmentFrames_);
    int error = 0;
    while (running_) {
        if (pa_simple_read(stream_, block, count * sizeof(int16_t), &error) < 0)
            break;
        std::lock_guard lock(mutex_);
        samples_.insert(samples_.end(), block, block + count);
        arrived_.notify_all();
    }
}

bool SinkRecorder::waitUntil(const std::function<bool(const std::vector<int16_t>&)>& done,
                             std::chrono::milliseconds timeout)
{
    // done is called with mutex_ held, so it must not call recorded() or waitUntil() itself.
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return done(samples_); });
}

std::size_t SinkRecorder::recorded()
{
    std::lock_guard lock(mutex_);
    return samples_.size();
}

std::vector<int16_t> SinkRecorder::recordSound(std::size_t from, double seconds, std::chrono::milliseconds timeout)
{
    std::vector<int16_t> copy;
    const auto wanted = std::size_t(seconds * 48000);
    waitUntil(
        [&](const std::vector<int16_t>& s) {
            // Refreshed at each check, so the caller gets the state seen by the last one, also on
            // time-out.
            copy = s;
            std::size_t onset = from;
            while (onset < s.size() && std::abs(int(s[onset])) < 1000)
                ++onset;
            return onset < s.size() && s.size() >= onset + wanted;
        },
        timeout);
    return copy;
}

std::vector<int16_t> SinkRecorder::stop()
{
    // The thread sees the flag only once its current read returns, and it must be joined before
    // the stream it reads from is freed.
    running_ = false;
    if (thread_.joinable())
        thread_.join();
    if (stream_) {
        pa_simple_free(stream_);
        stream_ = nullptr;
    }
    std::lock_guard lock(mutex_);
    return std::move(samples_);
}

double rms(const std::vector<int16_t>& samples, std::size_t from, std::size_t count)
{
    if (from >= samples.size())
        return 0.0;
    // Comparing with the remainder keeps from + count from overflowing: 1000 samples, from 400 and
    // the default SIZE_MAX give an end of 1000.
    const std::size_t end = count > samples.size() - from ? samples.size() : from + count;
    if (end == from)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < end; ++i) {
        const double v = samples[i] / 32768.0;
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(end - from));
}

std::size_t firstAbove(const std::vector<int16_t>& samples, double threshold)
{
    // A threshold of 0.1 truncates to 3276, so the first match has a magnitude of 3277 or more.
    const auto limit = static_cast<int>(threshold * 32768.0);
    const auto it = std::find_if(samples.begin(), samples.end(),
                                 [limit](int16_t s) { return std::abs(static_cast<int>(s)) > limit; });
    return static_cast<std::size_t>(it - samples.begin());
}

} // namespace jt6test
