#include "platform/audio/PulsePlayer.h"

#include "platform/audio/AudioLog.h"
#include "platform/audio/ClipMix.h"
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
#include <thread>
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

// How long the first call for the outputs waits for the server's list.
constexpr std::chrono::milliseconds kFirstListWait{250};
// How long StopPlayback waits at most for the fade-out to reach the sink.
constexpr std::chrono::milliseconds kStopWait{50};
// How often a lost server is tried again while the virtual microphone is on.
constexpr std::chrono::milliseconds kReconnectEvery{500};
// How many clips sound at once at most when they overlap.
constexpr std::size_t kMaxVoices = 8;
// The virtual microphone's devices at the server.
constexpr const char* kMixSink = "jt6_vmic_mix";
constexpr const char* kMicrophoneSource = "jt6_vmic";
constexpr const char* kMicrophoneName = "VELKOR JT6 Mic";

uint64_t framesIn(std::chrono::microseconds d) { return uint64_t(d.count()) * PlayableClip::kRate / 1000000; }

} // namespace

struct PulsePlayer::Impl {
    explicit Impl(const PlayerOptions& o) : options(o) {}

    // One playback stream at the server, what it carries and how far that
    // went into it.
    struct Voice {
        explicit Voice(bool limit) : mix(limit) {}
        Impl* owner = nullptr;
        pa_stream* stream = nullptr;      // null once the stream is closed
        ClipMix mix;                      // read by the loop's thread under the lock
        uint64_t linger = 0;              // silent frames written after the mix's end
        double nsPerFrame = 0;            // what rendering a frame took lately
        bool microphone = false;          // feeds the virtual microphone, not the output
        bool ended = false;               // stopped: nothing more is written
        uint64_t silentFrom = UINT64_MAX; // stream frame where a fade-out has ended
        uint64_t written = 0;             // frames in the stream
        bool draining = false;
        bool timingKnown = false;
    };

    PlayerOptions options;

    // The open clip; UI thread only, except that the voices playing it read
    // it (under the loop's lock).
    std::shared_ptr<PlayableClip> clip;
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

    // Routing. The choices are the UI thread's; the outputs are the server's
    // list as the loop's thread last received it.
    std::string chosen;         // sink name, "" for the default
    bool chosenMissing = false; // logged as missing and not back since
    bool overlap = false;
    bool microphoneWanted = false;
    std::vector<uint32_t> microphoneModules; // loaded by this player, in load order
    std::vector<OutputDevice> outputs;
    std::vector<OutputDevice> listing; // being received
    uint64_t outputsSeen = 0;          // lists received on this connection
    bool listingRunning = false;
    bool listAgain = false;

    std::atomic<float> gainLeft{gainFor(100)};
    std::atomic<float> gainRight{gainFor(100)};
    std::atomic<uint64_t> clipFrames{0};
    std::atomic<int64_t> firstFrameNs{0};
    mutable std::mutex streamsMutex;
    mutable std::condition_variable streamsChanged;
    int streams = 0;
    std::vector<OutputDevice> outputsShown; // the outputs, for WaitForOutputs

    std::thread reconnector;
    std::mutex reconnectMutex;
    std::condition_variable reconnectWake;
    bool reconnectWanted = false; // guarded by reconnectMutex
    bool quitting = false;        // guarded by reconnectMutex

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
    bool ready() const { return context && pa.pa_context_get_state(context) == PA_CONTEXT_READY; }

    // Waits until the server has answered `op` (or the connection failed);
    // true when it was answered. Caller holds the lock.
    bool await(pa_operation* op)
    {
        if (!op)
            return false;
        while (pa.pa_operation_get_state(op) == PA_OPERATION_RUNNING && ready())
            wait();
        const bool done = pa.pa_operation_get_state(op) == PA_OPERATION_DONE;
        pa.pa_operation_unref(op);
        return done;
    }

    static void onTimer(pa_mainloop_api*, pa_time_event*, const timeval*, void* user)
    {
        auto* timer = static_cast<std::pair<Impl*, bool>*>(user);
        timer->second = true;
        timer->first->signal();
    }

    // Waits until `done` holds or `timeout` has passed. Caller holds the lock.
    template <class Done>
    void waitFor(std::chrono::milliseconds timeout, Done done)
    {
        if (done())
            return;
        std::pair<Impl*, bool> timer{this, false};
        timeval at{};
        ::gettimeofday(&at, nullptr);
        const int64_t us = int64_t(at.tv_usec) + timeout.count() * 1000;
        at.tv_sec += static_cast<time_t>(us / 1000000);
        at.tv_usec = static_cast<suseconds_t>(us % 1000000);
        pa_mainloop_api* api = pa.pa_threaded_mainloop_get_api(loop);
        pa_time_event* event = api->time_new(api, &at, &Impl::onTimer, &timer);
        while (event && !timer.second && !done())
            wait();
        if (event)
            api->time_free(event);
    }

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
            if (d->microphoneWanted)
                d->wakeReconnector();
        }
        d->signal();
    }

    // Closes every stream and the connection. Caller holds the lock.
    void dropConnection()
    {
        for (Voice& v : voices)
            close(v);
        voices.clear();
        microphoneModules.clear(); // the server's indices mean nothing on another connection
        outputsSeen = 0;
        listingRunning = false;
        listAgain = false;
        if (!context)
            return;
        pa.pa_context_set_state_callback(context, nullptr, nullptr);
        pa.pa_context_set_subscribe_callback(context, nullptr, nullptr);
        pa.pa_context_disconnect(context);
        pa.pa_context_unref(context);
        context = nullptr;
        connected = false;
    }

    // A ready connection to the server, made when there is none; the server
    // named by the environment at this moment is used. A new connection
    // follows the server's outputs and brings the virtual microphone back.
    // Caller holds the lock.
    bool ensureContext(bool report = true)
    {
        if (lost) {
            JT6_AUDIO_ERROR("the connection to the sound server was lost; connecting again");
            lost = false;
        }
        if (ready())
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
        if (!ready()) {
            if (report)
                JT6_AUDIO_ERROR("the sound server cannot be reached: " + serverError());
            dropConnection();
            return false;
        }
        pa.pa_context_set_subscribe_callback(context, &Impl::onServerEvent, this);
        if (pa_operation* op = pa.pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK, nullptr, nullptr))
            pa.pa_operation_unref(op);
        listOutputs();
        if (microphoneWanted)
            (void)createMicrophone();
        return true;
    }

    // --- While the virtual microphone is on, a connection that is lost is
    // made again as soon as the server is back, without waiting for the next
    // call, so that the programs recording from it find it again.

    void wakeReconnector()
    {
        {
            std::lock_guard lock(reconnectMutex);
            reconnectWanted = true;
        }
        reconnectWake.notify_all();
    }

    // Started by the first call that turns the microphone on.
    void startReconnector()
    {
        if (!reconnector.joinable())
            reconnector = std::thread([this] { reconnect(); });
    }

    void stopReconnector()
    {
        if (!reconnector.joinable())
            return;
        {
            std::lock_guard lock(reconnectMutex);
            quitting = true;
        }
        reconnectWake.notify_all();
        reconnector.join();
    }

    void reconnect()
    {
        std::unique_lock lock(reconnectMutex);
        for (;;) {
            reconnectWake.wait(lock, [this] { return reconnectWanted || quitting; });
            // The server is tried every half second until it answers.
            while (!quitting && reconnectWanted) {
                if (reconnectWake.wait_for(lock, kReconnectEvery, [this] { return quitting; }))
                    break;
                lock.unlock();
                bool done = false;
                {
                    Lock loopLock(*this);
                    done = !microphoneWanted || ready() || ensureContext(false);
                }
                lock.lock();
                if (done)
                    reconnectWanted = false;
            }
            if (quitting)
                return;
        }
    }

    // The outputs. A change while a list is on its way asks for another once
    // it has arrived. Loop thread, or the UI thread with the lock held.
    void listOutputs()
    {
        if (listingRunning) {
            listAgain = true;
            return;
        }
        listing.clear();
        listingRunning = true;
        if (pa_operation* op = pa.pa_context_get_sink_info_list(context, &Impl::onSink, this))
            pa.pa_operation_unref(op);
        else
            listingRunning = false;
    }

    static void onServerEvent(pa_context*, pa_subscription_event_type_t event, uint32_t, void* user)
    {
        if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK)
            static_cast<Impl*>(user)->listOutputs();
    }

    static void onSink(pa_context*, const pa_sink_info* sink, int eol, void* user)
    {
        auto* d = static_cast<Impl*>(user);
        if (sink && eol == 0) {
            if (std::string(sink->name) != kMixSink)
                d->listing.push_back({sink->name, sink->description ? sink->description : sink->name});
            return;
        }
        d->listingRunning = false;
        if (eol > 0) {
            d->outputs = std::move(d->listing);
            ++d->outputsSeen;
            {
                std::lock_guard lock(d->streamsMutex);
                d->outputsShown = d->outputs;
            }
            d->streamsChanged.notify_all();
        }
        d->listing.clear();
        if (d->listAgain) {
            d->listAgain = false;
            d->listOutputs();
        }
        d->signal();
    }

    // The sink the output's streams go to: the chosen one while the server
    // has it, else the default (nullptr). A chosen output found missing is
    // logged once until it is back. UI thread, lock held.
    const char* outputSink()
    {
        if (chosen.empty())
            return nullptr;
        const bool present =
            std::any_of(outputs.begin(), outputs.end(), [this](const OutputDevice& o) { return o.name == chosen; });
        if (!present && outputsSeen > 0 && !chosenMissing)
            JT6_AUDIO_ERROR("the chosen output \"" + chosen + "\" is missing; playing to the default until it returns");
        if (outputsSeen > 0)
            chosenMissing = !present;
        return present || outputsSeen == 0 ? chosen.c_str() : nullptr;
    }

    // --- The virtual microphone: a null sink that the board's sounds and a
    // loopback of the default input play into, and a source on its monitor
    // that other programs record from. Every module's arguments name
    // kMixSink, so that modules a crashed instance left behind are found.

    struct ModuleCall {
        explicit ModuleCall(Impl* owner) : d(owner) {}
        Impl* d;
        uint32_t index = PA_INVALID_INDEX;
        std::vector<uint32_t> found;
        std::string defaultSource;
    };

    static void onModuleLoaded(pa_context*, uint32_t index, void* user)
    {
        auto* call = static_cast<ModuleCall*>(user);
        call->index = index;
        call->d->signal();
    }

    static void onModule(pa_context*, const pa_module_info* module, int eol, void* user)
    {
        auto* call = static_cast<ModuleCall*>(user);
        if (module && eol == 0 && module->argument && std::string(module->argument).find(kMixSink) != std::string::npos)
            call->found.push_back(module->index);
        if (eol != 0)
            call->d->signal();
    }

    static void onServerInfo(pa_context*, const pa_server_info* info, void* user)
    {
        auto* call = static_cast<ModuleCall*>(user);
        if (info && info->default_source_name)
            call->defaultSource = info->default_source_name;
        call->d->signal();
    }

    static void onDone(pa_context*, int, void* user) { static_cast<Impl*>(user)->signal(); }

    void unloadModules(const std::vector<uint32_t>& modules)
    {
        for (auto it = modules.rbegin(); it != modules.rend(); ++it)
            (void)await(pa.pa_context_unload_module(context, *it, &Impl::onDone, this));
    }

    // Every module of the virtual microphone at the server, this player's or
    // another's. Lock held.
    void removeMicrophone()
    {
        for (Voice& v : voices)
            if (v.microphone)
                close(v);
        unloadModules(microphoneModules);
        microphoneModules.clear();
        ModuleCall call(this);
        if (await(pa.pa_context_get_module_info_list(context, &Impl::onModule, &call)))
            unloadModules(call.found);
    }

    bool loadModule(const char* name, const std::string& arguments)
    {
        ModuleCall call(this);
        if (!await(pa.pa_context_load_module(context, name, arguments.c_str(), &Impl::onModuleLoaded, &call))
            || call.index == PA_INVALID_INDEX) {
            JT6_AUDIO_ERROR(std::string("the virtual microphone cannot be made: the sound server refuses ") + name
                            + " (" + serverError() + ")");
            return false;
        }
        microphoneModules.push_back(call.index);
        return true;
    }

    // Replaces whatever the server has of the virtual microphone with a new
    // one. Lock held.
    bool createMicrophone()
    {
        removeMicrophone();
        ModuleCall info(this);
        (void)await(pa.pa_context_get_server_info(context, &Impl::onServerInfo, &info));
        const std::string mix = kMixSink;
        bool ok = loadModule("module-null-sink", "sink_name=" + mix
                                                     + " rate=48000 channels=2 sink_properties='device.description="
                                                       "\"VELKOR JT6 microphone mix\"'");
        // The user's microphone, unless the default input is this device itself.
        if (ok && !info.defaultSource.empty() && info.defaultSource.find(mix) == std::string::npos
            && info.defaultSource != kMicrophoneSource)
            ok = loadModule("module-loopback", "source=" + info.defaultSource + " sink=" + mix
                                                   + " latency_msec=20 source_dont_move=true sink_dont_move=true");
        if (ok)
            ok = loadModule("module-remap-source", std::string("source_name=") + kMicrophoneSource + " master=" + mix
                                                       + ".monitor source_properties='device.description=\""
                                                       + kMicrophoneName + "\"'");
        if (!ok) {
            unloadModules(microphoneModules);
            microphoneModules.clear();
        }
        return ok;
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
        v.ended = true;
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
        v->owner->writeMix(*v, bytes / kFrameBytes);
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

    // Writes up to `frames` more of the voice's mix, scaled by the volume,
    // straight into the server's memory; asks the server to tell when all is
    // played once the mix is in. Loop thread (or the UI thread, lock held).
    void writeMix(Voice& v, std::size_t frames)
    {
        if (v.ended || v.draining)
            return;
        const float left = gainLeft.load(std::memory_order_relaxed);
        const float right = gainRight.load(std::memory_order_relaxed);
        const uint64_t end = v.mix.End() + v.linger;
        std::size_t todo = std::min<uint64_t>(frames, end > v.written ? end - v.written : 0);
        while (todo > 0) {
            void* buffer = nullptr;
            std::size_t bytes = todo * kFrameBytes;
            if (pa.pa_stream_begin_write(v.stream, &buffer, &bytes) < 0 || !buffer || bytes < kFrameBytes)
                break;
            const std::size_t count = std::min(todo, bytes / kFrameBytes);
            const int64_t began = nowNs();
            v.mix.Render(v.written, count, left, right, static_cast<float*>(buffer));
            // What rendering costs here, slow estimates kept longest.
            const double cost = double(nowNs() - began) / double(count);
            v.nsPerFrame = std::max(cost, 0.75 * v.nsPerFrame);
            if (pa.pa_stream_write(v.stream, buffer, count * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                break;
            if (!v.microphone) {
                if (v.written == 0)
                    firstFrameNs.store(nowNs(), std::memory_order_relaxed);
                clipFrames.fetch_add(count, std::memory_order_relaxed);
            }
            v.written += count;
            todo -= count;
        }
        if (v.written >= end)
            drain(v);
    }

    // The server's timing of the voice's stream, asked for afresh; nullptr
    // when the stream closed meanwhile. UI thread, lock held.
    const pa_timing_info* freshTiming(Voice& v)
    {
        v.timingKnown = false;
        pa_operation* op = pa.pa_stream_update_timing_info(v.stream, &Impl::onTiming, &v);
        while (op && v.stream && !v.timingKnown)
            wait();
        if (op)
            pa.pa_operation_unref(op);
        return v.stream ? pa.pa_stream_get_timing_info(v.stream) : nullptr;
    }

    // Changes what the voice carries from the first frame the sink may still
    // take: asks the server where it reads, lets `change` edit the mix at that
    // frame, and writes over everything the server holds from where it reads
    // (the mix as it now is, for at least `ahead` frames past the change).
    // False when the stream closed or where it reads is unknown (then it is
    // closed). UI thread, lock held.
    template <class Change>
    bool rewrite(Voice& v, uint64_t ahead, Change change)
    {
        if (!v.stream)
            return false;
        const pa_timing_info* timing = freshTiming(v);
        if (!v.stream)
            return false;
        if (!timing || timing->read_index_corrupt || timing->read_index < 0) {
            close(v); // where the server reads is unknown: drop the stream at once
            return false;
        }
        // The sink mixes ahead in blocks and takes the next block when what it
        // mixed before is played. Blocks it may take before the new samples
        // reach it (counting the time since the server's answer, the way back
        // and a margin for a busy machine) play as they are and the change
        // starts after them: a stop a block later rather than a click. Twice
        // what rendering the span took lately is counted too, as a slow
        // machine (or a mix through the limiter) takes a while over it.
        timeval now{};
        ::gettimeofday(&now, nullptr);
        const int64_t answeredUs = (int64_t(now.tv_sec) - timing->timestamp.tv_sec) * 1000000
                                   + (int64_t(now.tv_usec) - timing->timestamp.tv_usec);
        const uint64_t from = std::min<uint64_t>(uint64_t(timing->read_index) / kFrameBytes, v.written);
        const auto renderUs = static_cast<int64_t>(2 * v.nsPerFrame * double(v.written - from + ahead) / 1000);
        const int64_t blockUs = std::max<int64_t>(1, static_cast<int64_t>(timing->configured_sink_usec));
        const int64_t late = answeredUs + 2 * static_cast<int64_t>(timing->transport_usec) + kMarginUs + renderUs
                             - static_cast<int64_t>(timing->sink_usec);
        const uint64_t blocks = late < 0 ? 0 : 1 + uint64_t(late / blockUs);
        const uint64_t hold = blocks * framesIn(std::chrono::microseconds(blockUs));
        change(v.mix, from + hold);
        const uint64_t count = std::max(v.written, from + hold + ahead) - from;
        std::vector<float> samples(count * 2);
        v.mix.Render(from, count, gainLeft.load(std::memory_order_relaxed), gainRight.load(std::memory_order_relaxed),
                     samples.data());
        pa.pa_stream_write(v.stream, samples.data(), samples.size() * sizeof(float), nullptr,
                           static_cast<int64_t>(from * kFrameBytes), PA_SEEK_ABSOLUTE);
        v.written = from + count;
        return true;
    }

    // Ends the voice's sound with the fade; the stream closes when that has
    // played. UI thread, lock held.
    void fadeOut(Voice& v)
    {
        if (v.ended)
            return;
        const uint64_t ramp = std::max<uint64_t>(1, framesIn(options.ramp));
        uint64_t silentFrom = UINT64_MAX;
        if (rewrite(v, ramp, [ramp, &silentFrom](ClipMix& mix, uint64_t at) {
                mix.FadeAll(at, ramp);
                silentFrom = at + ramp;
            })) {
            v.ended = true;
            v.silentFrom = silentFrom;
            drain(v);
        }
    }

    // Whether the sink has taken the voice's stream past its fade-out (or
    // the stream is gone): asks the server where it reads. UI thread, lock held.
    bool fadedOut(Voice& v)
    {
        if (!v.stream || v.silentFrom == UINT64_MAX)
            return true;
        const pa_timing_info* timing = freshTiming(v);
        return !timing || timing->read_index_corrupt
               || uint64_t(std::max<int64_t>(timing->read_index, 0)) / kFrameBytes >= v.silentFrom;
    }

    // Waits until every fade-out has reached the sink, at most `limit`.
    // UI thread, lock held.
    void awaitFadedOut(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (Voice& v : voices)
            while (!fadedOut(v) && std::chrono::steady_clock::now() < deadline) {}
    }

    // Adds the open clip to a voice that still plays, from the first frame
    // the sink may still take; the oldest sound fades out when kMaxVoices
    // already sound. False when the voice cannot take it.
    bool join(Voice& v)
    {
        if (v.ended || v.draining)
            return false;
        const uint64_t ramp = std::max<uint64_t>(1, framesIn(options.ramp));
        std::shared_ptr<const PlayableClip> added = clip;
        return rewrite(v, framesIn(options.request), [&](ClipMix& mix, uint64_t at) {
            if (mix.SoundingAt(at) >= kMaxVoices)
                mix.FadeOldest(at, ramp);
            mix.Add(added, at);
        });
    }

    // Opens a stream for the open clip to `sink` (nullptr: the default) and
    // waits until the server has it. UI thread, lock held.
    bool startVoice(const char* sink, bool microphone)
    {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, PlayableClip::kRate, 2};
        pa_stream* stream = pa.pa_stream_new(context, "Sound effect", &spec, nullptr);
        if (!stream) {
            JT6_AUDIO_ERROR("playback cannot start: " + serverError());
            return false;
        }
        Voice& v = voices.emplace_back(overlap);
        v.owner = this;
        v.stream = stream;
        v.microphone = microphone;
        v.mix.Add(clip, 0);
        // Overlapping clips: silence as long as the server holds follows the
        // last sound, so that a clip that starts just after it still joins
        // the stream (and its limiter) rather than opening another.
        if (overlap)
            v.linger = framesIn(2 * options.request + options.mixAhead);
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
        if (pa.pa_stream_connect_playback(stream, sink, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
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
        return true;
    }

    // Plays the open clip to one destination: added to what plays there when
    // clips overlap, else in a stream of its own after the others faded.
    bool play(const char* sink, bool microphone)
    {
        if (overlap)
            for (Voice& v : voices)
                if (v.microphone == microphone && join(v)) {
                    if (!microphone)
                        firstFrameNs.store(nowNs(), std::memory_order_relaxed);
                    return true;
                }
        if (startVoice(sink, microphone))
            return true;
        // The chosen output went since the last list arrived.
        return sink && !microphone && ready() && startVoice(nullptr, false);
    }

    void fadeAll()
    {
        for (Voice& v : voices)
            fadeOut(v);
    }
};

PulsePlayer::PulsePlayer(const PlayerOptions& options) : d_(std::make_unique<Impl>(options)) {}

PulsePlayer::~PulsePlayer()
{
    if (!d_->loop)
        return;
    d_->stopReconnector();
    {
        Impl::Lock lock(*d_);
        if (d_->ready() && !d_->microphoneModules.empty())
            d_->removeMicrophone();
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
    d_->clip = std::make_shared<PlayableClip>(std::move(wave.clip));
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
    if (!d_->overlap)
        d_->fadeAll();
    d_->firstFrameNs.store(0, std::memory_order_relaxed);
    if (!d_->play(d_->outputSink(), false))
        return 0;
    if (!d_->microphoneModules.empty())
        (void)d_->play(kMixSink, true); // the output plays on when the microphone's stream fails
    return 1;
}

int PulsePlayer::StopPlayback()
{
    if (!d_->loop)
        return 1;
    Impl::Lock lock(*d_);
    d_->reap();
    d_->fadeAll();
    // Returns once the output has ended: what the sink mixed ahead and the
    // fade after it have been taken (a few milliseconds; bounded for a
    // server that stops answering).
    d_->awaitFadedOut(kStopWait);
    return 1;
}

int PulsePlayer::CloseClip()
{
    if (!d_->overlap) {
        // No voice reads the clip after this; the next clip need not wait
        // for the fade to be heard.
        if (d_->loop) {
            Impl::Lock lock(*d_);
            d_->reap();
            d_->fadeAll();
        }
    } else if (d_->clip && d_->clip->InPlace() && d_->loop) {
        // The caller's bytes may go with the clip: the voices still playing
        // it get a copy of their own.
        Impl::Lock lock(*d_);
        std::shared_ptr<const PlayableClip> copy;
        for (Impl::Voice& v : d_->voices)
            if (v.stream && v.mix.Uses(d_->clip.get())) {
                if (!copy)
                    copy = std::make_shared<PlayableClip>(d_->clip->Detached());
                v.mix.Replace(d_->clip.get(), copy);
            }
    }
    d_->clip.reset();
    d_->haveClip = false;
    d_->info = {};
    return 1;
}

IOutputRouting* PulsePlayer::Routing() { return this; }

std::vector<OutputDevice> PulsePlayer::Outputs()
{
    if (!d_->ensureLoop())
        return {};
    Impl::Lock lock(*d_);
    if (!d_->ensureContext())
        return {};
    d_->waitFor(kFirstListWait, [this] { return d_->outputsSeen > 0 || !d_->listingRunning || !d_->ready(); });
    return d_->outputs;
}

void PulsePlayer::SetOutput(const std::string& sinkName)
{
    d_->chosen = sinkName;
    d_->chosenMissing = false;
}

std::string PulsePlayer::Output() const { return d_->chosen; }

void PulsePlayer::SetOverlap(bool on)
{
    if (on == d_->overlap)
        return;
    StopPlayback(); // what plays was mixed for the other way
    d_->overlap = on;
}

bool PulsePlayer::Overlap() const { return d_->overlap; }

bool PulsePlayer::SetVirtualMicrophone(bool on)
{
    if (!d_->loop && (!on || !d_->ensureLoop())) {
        d_->microphoneWanted = on; // no loop thread reads it yet
        return !on;
    }
    d_->startReconnector();
    Impl::Lock lock(*d_);
    d_->microphoneWanted = on;
    if (!on) {
        if (d_->ready())
            d_->removeMicrophone();
        return true;
    }
    // A new connection makes the microphone itself.
    const bool wasReady = d_->ready();
    if (!d_->ensureContext())
        return false;
    return wasReady ? d_->createMicrophone() : !d_->microphoneModules.empty();
}

bool PulsePlayer::VirtualMicrophone() const { return d_->microphoneWanted; }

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

bool PulsePlayer::WaitForOutputs(const std::function<bool(const std::vector<OutputDevice>&)>& done,
                                 std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(d_->streamsMutex);
    return d_->streamsChanged.wait_for(lock, timeout, [&] { return done(d_->outputsShown); });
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
