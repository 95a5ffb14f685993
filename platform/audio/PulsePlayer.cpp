#include "platform/audio/PulsePlayer.h"

#include "platform/audio/AudioLog.h"
#include "platform/audio/PulseApi.h"
#include "platform/audio/WaveDecoder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <sys/time.h>
#include <vector>

namespace libQVAudio {

namespace {

constexpr std::size_t kFrameBytes = 2 * sizeof(float); // stereo float
// How much later than foreseen a fade may reach the sink.
constexpr int64_t kMarginUs = 2500;

int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

float gainFor(int volume)
{
    const int v = std::clamp(volume, 0, 100);
    return static_cast<float>((std::pow(10.0, v / 100.0) - 1.0) / 9.0);
}

uint64_t framesIn(std::chrono::microseconds d) { return uint64_t(d.count()) * PlayableClip::kRate / 1000000; }

} // namespace

struct PulsePlayer::Impl {
    explicit Impl(const PlayerOptions& o) : options(o) {}

    // One playback stream at the server and how far the clip went into it.
    struct Voice {
        Impl* owner = nullptr;
        pa_stream* stream = nullptr;        // null once the stream is closed
        const PlayableClip* clip = nullptr; // null once stopped: nothing more of it is written
        uint64_t position = 0;              // next clip frame to write
        uint64_t written = 0;               // frames in the stream
        bool draining = false;
        bool timingKnown = false;
    };

    PlayerOptions options;

    // The open clip; UI thread only, except that a voice reads it until it
    // is stopped (under the loop's lock).
    std::unique_ptr<PlayableClip> clip;
    ClipInfo info;
    bool haveClip = false;

    PulseApi pa;
    bool loaded = false;
    pa_threaded_mainloop* loop = nullptr;
    // Everything below is used under the loop's lock, by the calls of the UI
    // thread and by libpulse's callbacks on the loop's thread.
    pa_context* context = nullptr;
    bool connected = false;  // the context was ready
    bool lost = false;       // and failed since; reported at the next start
    std::list<Voice> voices; // closed ones are removed by the UI thread
    Voice* current = nullptr;

    std::atomic<float> gainLeft{gainFor(100)};
    std::atomic<float> gainRight{gainFor(100)};
    std::atomic<uint64_t> clipFrames{0};
    std::atomic<int64_t> firstFrameNs{0};
    mutable std::mutex streamsMutex;
    mutable std::condition_variable streamsChanged;
    int streams = 0;

    class Lock {
    public:
        explicit Lock(Impl& d) : d_(d) { d_.pa.pa_threaded_mainloop_lock(d_.loop); }
        ~Lock() { d_.pa.pa_threaded_mainloop_unlock(d_.loop); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        Impl& d_;
    };

    void wait() { pa.pa_threaded_mainloop_wait(loop); }
    void signal() { pa.pa_threaded_mainloop_signal(loop, 0); }
    std::string serverError() const { return context ? pa.pa_strerror(pa.pa_context_errno(context)) : "not connected"; }

    void countStreams(int change)
    {
        {
            std::lock_guard lock(streamsMutex);
            streams += change;
        }
        streamsChanged.notify_all();
    }

    // Loads libpulse and starts the loop's thread, once.
    bool ensureLoop()
    {
        if (loop)
            return true;
        std::string reason;
        if (!loaded && !pa.Load(reason)) {
            JT6_AUDIO_ERROR("the sound server's client library is missing: " + reason);
            return false;
        }
        loaded = true;
        loop = pa.pa_threaded_mainloop_new();
        if (!loop) {
            JT6_AUDIO_ERROR("the sound server's event loop cannot be made");
            return false;
        }
        pa.pa_threaded_mainloop_set_name(loop, "jt6-audio");
        if (pa.pa_threaded_mainloop_start(loop) < 0) {
            JT6_AUDIO_ERROR("the sound server's event loop cannot start");
            pa.pa_threaded_mainloop_free(loop);
            loop = nullptr;
            return false;
        }
        return true;
    }

    static void onContextState(pa_context* c, void* user)
    {
        auto* d = static_cast<Impl*>(user);
        const pa_context_state_t state = d->pa.pa_context_get_state(c);
        if (state == PA_CONTEXT_READY)
            d->connected = true;
        else if (!PA_CONTEXT_IS_GOOD(state) && d->connected) {
            d->connected = false;
            d->lost = true;
        }
        d->signal();
    }

    // Closes every stream and the connection. Caller holds the lock.
    void dropConnection()
    {
        for (Voice& v : voices)
            close(v);
        voices.clear();
        current = nullptr;
        if (!context)
            return;
        pa.pa_context_set_state_callback(context, nullptr, nullptr);
        pa.pa_context_disconnect(context);
        pa.pa_context_unref(context);
        context = nullptr;
        connected = false;
    }

    // A ready connection to the server, made when there is none; the server
    // named by the environment at this moment is used. Caller holds the lock.
    bool ensureContext()
    {
        if (lost) {
            JT6_AUDIO_ERROR("the connection to the sound server was lost; connecting again");
            lost = false;
        }
        if (context && pa.pa_context_get_state(context) == PA_CONTEXT_READY)
            return true;
        dropConnection();
        context = pa.pa_context_new(pa.pa_threaded_mainloop_get_api(loop), "VELKOR JT6");
        if (!context) {
            JT6_AUDIO_ERROR("no sound server connection can be made");
            return false;
        }
        pa.pa_context_set_state_callback(context, &Impl::onContextState, this);
        if (pa.pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0)
            while (PA_CONTEXT_IS_GOOD(pa.pa_context_get_state(context))
                   && pa.pa_context_get_state(context) != PA_CONTEXT_READY)
                wait();
        if (pa.pa_context_get_state(context) != PA_CONTEXT_READY) {
            JT6_AUDIO_ERROR("the sound server cannot be reached: " + serverError());
            dropConnection();
            return false;
        }
        return true;
    }

    // Closes the voice's stream (at once: what the server holds is dropped).
    // Caller holds the lock; runs on either thread.
    void close(Voice& v)
    {
        if (!v.stream)
            return;
        pa.pa_stream_set_state_callback(v.stream, nullptr, nullptr);
        pa.pa_stream_set_write_callback(v.stream, nullptr, nullptr);
        const pa_stream_state_t state = pa.pa_stream_get_state(v.stream);
        if (state == PA_STREAM_CREATING || state == PA_STREAM_READY)
            pa.pa_stream_disconnect(v.stream);
        pa.pa_stream_unref(v.stream);
        v.stream = nullptr;
        v.clip = nullptr;
        if (current == &v)
            current = nullptr;
        countStreams(-1);
        signal();
    }

    // Removes closed voices. UI thread, lock held.
    void reap()
    {
        voices.remove_if([](const Voice& v) { return v.stream == nullptr; });
    }

    static void onStreamState(pa_stream* s, void* user)
    {
        auto* v = static_cast<Voice*>(user);
        Impl* d = v->owner;
        if (!PA_STREAM_IS_GOOD(d->pa.pa_stream_get_state(s)))
            d->close(*v); // the server refused the stream or went away
        d->signal();
    }

    static void onWrite(pa_stream*, std::size_t bytes, void* user)
    {
        auto* v = static_cast<Voice*>(user);
        v->owner->writeClip(*v, bytes / kFrameBytes);
    }

    static void onDrained(pa_stream* s, int, void* user)
    {
        auto* v = static_cast<Voice*>(user);
        if (v->stream == s)
            v->owner->close(*v); // everything written has been played
    }

    static void onTiming(pa_stream*, int, void* user)
    {
        auto* v = static_cast<Voice*>(user);
        v->timingKnown = true;
        v->owner->signal();
    }

    void drain(Voice& v)
    {
        if (v.draining)
            return;
        v.draining = true;
        if (pa_operation* op = pa.pa_stream_drain(v.stream, &Impl::onDrained, &v))
            pa.pa_operation_unref(op);
    }

    // Writes up to `frames` more of the clip, scaled by the volume, straight
    // into the server's memory; asks the server to tell when all is played
    // once the clip is in. Loop thread (or the UI thread, lock held).
    void writeClip(Voice& v, std::size_t frames)
    {
        if (!v.clip || v.draining)
            return;
        const float left = gainLeft.load(std::memory_order_relaxed);
        const float right = gainRight.load(std::memory_order_relaxed);
        std::size_t todo = std::min<uint64_t>(frames, v.clip->Frames() - v.position);
        while (todo > 0) {
            void* buffer = nullptr;
            std::size_t bytes = todo * kFrameBytes;
            if (pa.pa_stream_begin_write(v.stream, &buffer, &bytes) < 0 || !buffer || bytes < kFrameBytes)
                break;
            const std::size_t count = std::min(todo, bytes / kFrameBytes);
            v.clip->Render(v.position, count, left, right, static_cast<float*>(buffer));
            if (pa.pa_stream_write(v.stream, buffer, count * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                break;
            if (v.position == 0)
                firstFrameNs.store(nowNs(), std::memory_order_relaxed);
            v.position += count;
            v.written += count;
            clipFrames.fetch_add(count, std::memory_order_relaxed);
            todo -= count;
        }
        if (v.position >= v.clip->Frames())
            drain(v);
    }

    // Ends the voice's clip with the fade: asks the server where it reads,
    // and writes over everything it holds from there: the clip fading out
    // over the ramp, then silence. The stream closes when that has played.
    // UI thread, lock held.
    void fadeOut(Voice& v)
    {
        if (!v.stream || !v.clip)
            return;
        v.timingKnown = false;
        pa_operation* op = pa.pa_stream_update_timing_info(v.stream, &Impl::onTiming, &v);
        while (op && v.stream && !v.timingKnown)
            wait();
        if (op)
            pa.pa_operation_unref(op);
        if (!v.stream)
            return;
        const pa_timing_info* timing = pa.pa_stream_get_timing_info(v.stream);
        if (!timing || timing->read_index_corrupt || timing->read_index < 0) {
            close(v); // where the server reads is unknown: drop the stream at once
            return;
        }
        // The sink mixes ahead in blocks and takes the next block when what it
        // mixed before is played. Blocks it may take before the fade reaches
        // it (counting the time since the server's answer, the way back and a
        // margin for a busy machine) play as they are and the fade starts
        // after them: a stop a block later rather than a click.
        timeval now{};
        ::gettimeofday(&now, nullptr);
        const int64_t answeredUs = (int64_t(now.tv_sec) - timing->timestamp.tv_sec) * 1000000
                                   + (int64_t(now.tv_usec) - timing->timestamp.tv_usec);
        const int64_t blockUs = std::max<int64_t>(1, static_cast<int64_t>(timing->configured_sink_usec));
        const int64_t late = answeredUs + 2 * static_cast<int64_t>(timing->transport_usec) + kMarginUs
                             - static_cast<int64_t>(timing->sink_usec);
        const uint64_t blocks = late < 0 ? 0 : 1 + uint64_t(late / blockUs);
        const uint64_t hold = blocks * framesIn(std::chrono::microseconds(blockUs));
        const uint64_t from = std::min<uint64_t>(uint64_t(timing->read_index) / kFrameBytes, v.written);
        const uint64_t ramp = std::max<uint64_t>(1, framesIn(options.ramp));
        const uint64_t count = std::max(v.written, from + hold + ramp) - from;
        std::vector<float> samples(count * 2);
        v.clip->Render(from, hold + ramp, gainLeft.load(std::memory_order_relaxed),
                       gainRight.load(std::memory_order_relaxed), samples.data());
        for (uint64_t i = 0; i < ramp; ++i) {
            const float g = float(ramp - i) / float(ramp + 1);
            samples[2 * (hold + i)] *= g;
            samples[2 * (hold + i) + 1] *= g;
        }
        pa.pa_stream_write(v.stream, samples.data(), samples.size() * sizeof(float), nullptr,
                           static_cast<int64_t>(from * kFrameBytes), PA_SEEK_ABSOLUTE);
        v.written = from + count;
        v.clip = nullptr;
        drain(v);
    }

    // Opens a stream for the open clip and waits until the server has it.
    // UI thread, lock held.
    bool startVoice()
    {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, PlayableClip::kRate, 2};
        pa_stream* stream = pa.pa_stream_new(context, "Sound effect", &spec, nullptr);
        if (!stream) {
            JT6_AUDIO_ERROR("playback cannot start: " + serverError());
            return false;
        }
        Voice& v = voices.emplace_back();
        v.owner = this;
        v.stream = stream;
        v.clip = clip.get();
        countStreams(1);
        pa.pa_stream_set_state_callback(stream, &Impl::onStreamState, &v);
        pa.pa_stream_set_write_callback(stream, &Impl::onWrite, &v);
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        // Without early requests the server asks the sink to mix ahead what
        // the stream's target holds beyond two requests.
        attr.tlength = static_cast<uint32_t>(framesIn(2 * options.request + options.mixAhead) * kFrameBytes);
        // Playback begins with the first frame written. Without prebuffering
        // at all, a sink that mixes before that frame arrives counts the
        // silence it mixed as played, and the clip's first block is lost.
        attr.prebuf = static_cast<uint32_t>(kFrameBytes);
        attr.minreq = static_cast<uint32_t>(framesIn(options.request) * kFrameBytes);
        attr.fragsize = static_cast<uint32_t>(-1);
        if (pa.pa_stream_connect_playback(stream, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
            JT6_AUDIO_ERROR("playback cannot start: " + serverError());
            close(v);
            return false;
        }
        while (v.stream && pa.pa_stream_get_state(v.stream) == PA_STREAM_CREATING)
            wait();
        if (!v.stream) {
            JT6_AUDIO_ERROR("playback cannot start: " + serverError());
            return false;
        }
        current = &v;
        return true;
    }
};

PulsePlayer::PulsePlayer(const PlayerOptions& options) : d_(std::make_unique<Impl>(options)) {}

PulsePlayer::~PulsePlayer()
{
    if (!d_->loop)
        return;
    {
        Impl::Lock lock(*d_);
        d_->dropConnection();
    }
    d_->pa.pa_threaded_mainloop_stop(d_->loop);
    d_->pa.pa_threaded_mainloop_free(d_->loop);
}

int PulsePlayer::SetOutputVolume(int left, int right)
{
    d_->gainLeft.store(gainFor(left), std::memory_order_relaxed);
    d_->gainRight.store(gainFor(right), std::memory_order_relaxed);
    return 1;
}

int PulsePlayer::OpenMemoryClip(bool, bool growing, const void* data, std::size_t size, ClipFormat format)
{
    CloseClip();
    if (growing) {
        JT6_AUDIO_ERROR("a clip in a growing buffer cannot be opened");
        return 0;
    }
    if (format != ClipFormat::Wave) {
        JT6_AUDIO_ERROR("a clip can only be opened in WAVE format");
        return 0;
    }
    DecodedWave wave;
    std::string reason;
    if (!DecodeWave(data, size, wave, reason)) {
        JT6_AUDIO_ERROR("the clip is refused: " + reason);
        return 0;
    }
    d_->clip = std::make_unique<PlayableClip>(std::move(wave.clip));
    d_->info.sampleRate = wave.sampleRate;
    d_->info.channels = wave.channels;
    d_->info.frames = wave.frames;
    d_->info.lengthMs = static_cast<uint32_t>((uint64_t(wave.frames) * 1000 + wave.sampleRate / 2) / wave.sampleRate);
    d_->haveClip = true;
    return 1;
}

int PulsePlayer::GetClipInfo(ClipInfo& info)
{
    if (!d_->haveClip)
        return 0;
    info = d_->info;
    return 1;
}

int PulsePlayer::StartPlayback()
{
    if (!d_->haveClip) {
        JT6_AUDIO_ERROR("playback cannot start: no clip is open");
        return 0;
    }
    if (!d_->ensureLoop())
        return 0;
    Impl::Lock lock(*d_);
    d_->reap();
    if (!d_->ensureContext())
        return 0;
    if (d_->current)
        d_->fadeOut(*d_->current);
    d_->current = nullptr;
    d_->firstFrameNs.store(0, std::memory_order_relaxed);
    return d_->startVoice() ? 1 : 0;
}

int PulsePlayer::StopPlayback()
{
    if (!d_->loop)
        return 1;
    Impl::Lock lock(*d_);
    d_->reap();
    if (d_->current)
        d_->fadeOut(*d_->current);
    d_->current = nullptr;
    return 1;
}

int PulsePlayer::CloseClip()
{
    StopPlayback(); // no voice reads the clip after this
    d_->clip.reset();
    d_->haveClip = false;
    d_->info = {};
    return 1;
}

PlayerCounters PulsePlayer::Counters() const
{
    PlayerCounters c;
    c.clipFrames = d_->clipFrames.load(std::memory_order_relaxed);
    const int64_t first = d_->firstFrameNs.load(std::memory_order_relaxed);
    if (first != 0)
        c.firstFrameAt = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(first));
    std::lock_guard lock(d_->streamsMutex);
    c.streams = d_->streams;
    return c;
}

bool PulsePlayer::WaitUntilIdle(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(d_->streamsMutex);
    return d_->streamsChanged.wait_for(lock, timeout, [this] { return d_->streams == 0; });
}

long PulsePlayer::ClientIndex() const
{
    if (!d_->loop)
        return -1;
    Impl::Lock lock(*d_);
    if (!d_->context || d_->pa.pa_context_get_state(d_->context) != PA_CONTEXT_READY)
        return -1;
    return static_cast<long>(d_->pa.pa_context_get_index(d_->context));
}

void ReleasePlayer(QVAudio* player) { delete player; }

PlayerPtr CreateAudioPlayer() { return PlayerPtr(new PulsePlayer()); }

} // namespace libQVAudio
