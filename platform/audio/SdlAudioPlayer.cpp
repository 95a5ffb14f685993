#include "platform/audio/SdlAudioPlayer.h"

#include "platform/audio/AudioLog.h"
#include "platform/audio/WaveDecoder.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace libQVAudio {

namespace {

constexpr int kOutputChannels = 2;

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

// Converts a decoded clip to the output rate with SDL's resampler, keeping its
// channels. The resampler holds back the last stretch of its input even when
// flushed, so the clip goes in with 100 ms of silence behind it and comes out
// cut to its own length.
bool resample(DecodedClip& clip, uint32_t rate, std::string& reason)
{
    const auto failed = [&] {
        reason = std::string("the clip cannot be converted to the output rate: ") + SDL_GetError();
        return false;
    };
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip.channels), static_cast<int>(clip.sampleRate),
                           AUDIO_F32SYS, static_cast<Uint8>(clip.channels), static_cast<int>(rate));
    if (!stream)
        return failed();
    const uint64_t expectedFrames = (uint64_t(clip.frames) * rate + clip.sampleRate / 2) / clip.sampleRate;
    std::vector<float> in = std::move(clip.samples);
    in.resize(in.size() + std::size_t(clip.sampleRate / 10 + 1) * clip.channels, 0.0f);
    const std::size_t inBytes = in.size() * sizeof(float);
    bool ok = inBytes <= static_cast<std::size_t>(std::numeric_limits<int>::max())
              && expectedFrames <= std::numeric_limits<uint32_t>::max()
              && SDL_AudioStreamPut(stream, in.data(), static_cast<int>(inBytes)) == 0
              && SDL_AudioStreamFlush(stream) == 0;
    in = {};
    std::vector<float> out;
    std::size_t filled = 0; // floats
    while (ok) {
        const int available = SDL_AudioStreamAvailable(stream);
        if (available <= 0)
            break;
        out.resize(filled + static_cast<std::size_t>(available) / sizeof(float) + 1);
        const int got = SDL_AudioStreamGet(stream, out.data() + filled, available);
        ok = got >= 0;
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got) / sizeof(float);
    }
    SDL_FreeAudioStream(stream);
    const std::size_t frames = std::min<std::size_t>(filled / clip.channels, expectedFrames);
    if (!ok || frames == 0)
        return failed();
    out.resize(frames * clip.channels);
    clip.samples = std::move(out);
    clip.frames = static_cast<uint32_t>(frames);
    clip.sampleRate = rate;
    return true;
}

} // namespace

struct SdlAudioPlayer::Impl {
    explicit Impl(const PlayerOptions& o) : options(o) {}

    PlayerOptions options;
    ClipInfo info; // of the open clip, as opened; UI thread only
    bool haveClip = false;

    // Guards the device and the idle closer; taken by the calls of the UI
    // thread and by the closer, never by the output thread. Lock order: this
    // mutex, then the device's audio lock.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool quit = false;
    bool audioReady = false; // SDL's audio subsystem is initialised
    SDL_AudioDeviceID device = 0;
    std::thread closer;

    // The output state: while the device is open only under its audio lock
    // (the output callback runs under it), and always under `mutex` from the
    // other threads.
    std::unique_ptr<DecodedClip> clip;
    uint32_t position = 0;
    bool playing = false;

    std::atomic<float> gainLeft{gainFor(100)};
    std::atomic<float> gainRight{gainFor(100)};
    std::atomic<int64_t> lastBusyNs{0}; // when output was last started or ran out
    std::atomic<uint64_t> clipFrames{0};
    std::atomic<int64_t> firstFrameNs{0};

    static void SDLCALL callback(void* user, Uint8* stream, int len)
    {
        static_cast<Impl*>(user)->fill(reinterpret_cast<float*>(stream),
                                       len / static_cast<int>(sizeof(float) * kOutputChannels));
    }

    // Runs on SDL's output thread under the device's audio lock.
    void fill(float* out, int frames)
    {
        int done = 0;
        if (playing && clip) {
            const float left = gainLeft.load(std::memory_order_relaxed);
            const float right = gainRight.load(std::memory_order_relaxed);
            const unsigned channels = clip->channels;
            const unsigned second = channels > 1 ? 1 : 0;
            const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(frames), clip->frames - position);
            const float* in = clip->samples.data() + std::size_t(position) * channels;
            for (uint32_t i = 0; i < count; ++i, in += channels) {
                out[2 * i] = in[0] * left;
                out[2 * i + 1] = in[second] * right;
            }
            if (position == 0 && count > 0)
                firstFrameNs.store(nowNs(), std::memory_order_relaxed);
            position += count;
            clipFrames.fetch_add(count, std::memory_order_relaxed);
            done = static_cast<int>(count);
            if (position >= clip->frames) {
                playing = false;
                position = 0;
                lastBusyNs.store(nowNs(), std::memory_order_relaxed);
            }
        }
        std::fill(out + std::size_t(done) * kOutputChannels, out + std::size_t(frames) * kOutputChannels, 0.0f);
    }

    // Runs `change` on the output state with the device's audio lock held when
    // the device is open. Caller holds `mutex`.
    template <class Change>
    void changeOutput(Change change)
    {
        if (device)
            SDL_LockAudioDevice(device);
        change();
        if (device)
            SDL_UnlockAudioDevice(device);
    }

    void stopOutput()
    {
        changeOutput([this] {
            playing = false;
            position = 0;
        });
        lastBusyNs.store(nowNs(), std::memory_order_relaxed);
    }

    // Caller holds `mutex`.
    void closeDevice()
    {
        if (!device)
            return;
        SDL_CloseAudioDevice(device);
        device = 0;
        changed.notify_all();
    }

    // Makes sure an output device is open; it stays paused until the caller
    // starts it. Caller holds `mutex`.
    bool openDevice()
    {
        if (device && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED) {
            JT6_AUDIO_ERROR("the output device was lost; opening it again");
            closeDevice();
        }
        if (device)
            return true;
        if (!audioReady) {
            SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "VELKOR JT6");
            SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Sound effects");
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                JT6_AUDIO_ERROR(std::string("the audio system cannot start: ") + SDL_GetError());
                return false;
            }
            audioReady = true;
        }
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(kOutputRate);
        want.format = AUDIO_F32SYS;
        want.channels = kOutputChannels;
        want.samples = options.periodFrames;
        want.callback = &Impl::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) {
            JT6_AUDIO_ERROR(std::string("no output device can be opened: ") + SDL_GetError());
            // Start over at the next attempt: the audio subsystem keeps the
            // driver it chose, and the sound server may appear later.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            audioReady = false;
            return false;
        }
        changed.notify_all();
        return true;
    }

    bool isPlaying()
    {
        bool result = false;
        changeOutput([&] { result = playing; });
        return result;
    }

    // The closer: sleeps without a deadline while the device is closed; while
    // it is open, wakes when `idleClose` of silence would have passed and
    // closes the device once it has.
    void runCloser()
    {
        std::unique_lock lock(mutex);
        while (!quit) {
            if (!device) {
                changed.wait(lock);
                continue;
            }
            const auto idle = std::chrono::duration_cast<std::chrono::nanoseconds>(options.idleClose).count();
            const int64_t now = nowNs();
            int64_t deadline = lastBusyNs.load(std::memory_order_relaxed) + idle;
            if (isPlaying())
                deadline = now + idle;
            else if (now >= deadline) {
                closeDevice();
                continue;
            }
            changed.wait_for(lock, std::chrono::nanoseconds(deadline - now));
        }
    }
};

std::unique_ptr<SdlAudioPlayer> SdlAudioPlayer::create(const PlayerOptions& options)
{
    auto impl = std::make_unique<Impl>(options);
    try {
        impl->closer = std::thread([p = impl.get()] { p->runCloser(); });
    } catch (const std::system_error& e) {
        JT6_AUDIO_ERROR(std::string("the audio player's thread cannot start: ") + e.what());
        return nullptr;
    }
    return std::unique_ptr<SdlAudioPlayer>(new SdlAudioPlayer(std::move(impl)));
}

SdlAudioPlayer::SdlAudioPlayer(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

SdlAudioPlayer::~SdlAudioPlayer()
{
    {
        std::lock_guard lock(d_->mutex);
        d_->quit = true;
        d_->changed.notify_all();
    }
    d_->closer.join();
    std::lock_guard lock(d_->mutex);
    d_->closeDevice();
    // SDL's audio subsystem stays up until the process ends: quitting it frees
    // its device list while its hot-plug thread may still be adding to it. A
    // later player reuses it.
}

int SdlAudioPlayer::SetOutputVolume(int left, int right)
{
    d_->gainLeft.store(gainFor(left), std::memory_order_relaxed);
    d_->gainRight.store(gainFor(right), std::memory_order_relaxed);
    return 1;
}

int SdlAudioPlayer::OpenMemoryClip(bool, bool growing, const void* data, std::size_t size, ClipFormat format)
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
    auto clip = std::make_unique<DecodedClip>();
    std::string reason;
    if (!DecodeWave(data, size, *clip, reason)) {
        JT6_AUDIO_ERROR("the clip is refused: " + reason);
        return 0;
    }
    ClipInfo info;
    info.sampleRate = clip->sampleRate;
    info.channels = clip->channels;
    info.frames = clip->frames;
    info.lengthMs = static_cast<uint32_t>((uint64_t(clip->frames) * 1000 + clip->sampleRate / 2) / clip->sampleRate);
    if (clip->sampleRate != kOutputRate && !resample(*clip, kOutputRate, reason)) {
        JT6_AUDIO_ERROR("the clip is refused: " + reason);
        return 0;
    }

    std::lock_guard lock(d_->mutex);
    d_->changeOutput([&] { d_->clip = std::move(clip); });
    d_->info = info;
    d_->haveClip = true;
    return 1;
}

int SdlAudioPlayer::GetClipInfo(ClipInfo& info)
{
    if (!d_->haveClip)
        return 0;
    info = d_->info;
    return 1;
}

int SdlAudioPlayer::StartPlayback()
{
    if (!d_->haveClip) {
        JT6_AUDIO_ERROR("playback cannot start: no clip is open");
        return 0;
    }
    std::lock_guard lock(d_->mutex);
    if (!d_->openDevice())
        return 0;
    d_->changeOutput([this] {
        d_->position = 0;
        d_->playing = true;
        d_->firstFrameNs.store(0, std::memory_order_relaxed);
    });
    d_->lastBusyNs.store(nowNs(), std::memory_order_relaxed);
    SDL_PauseAudioDevice(d_->device, 0);
    d_->changed.notify_all();
    return 1;
}

int SdlAudioPlayer::StopPlayback()
{
    std::lock_guard lock(d_->mutex);
    d_->stopOutput();
    return 1;
}

int SdlAudioPlayer::CloseClip()
{
    std::unique_ptr<DecodedClip> old;
    {
        std::lock_guard lock(d_->mutex);
        d_->changeOutput([&] {
            d_->playing = false;
            d_->position = 0;
            old = std::move(d_->clip);
        });
        d_->lastBusyNs.store(nowNs(), std::memory_order_relaxed);
    }
    d_->haveClip = false;
    d_->info = {};
    return 1;
}

OutputCounters SdlAudioPlayer::counters() const
{
    OutputCounters c;
    c.clipFrames = d_->clipFrames.load(std::memory_order_relaxed);
    const int64_t first = d_->firstFrameNs.load(std::memory_order_relaxed);
    if (first != 0)
        c.firstFrameAt = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(first));
    std::lock_guard lock(d_->mutex);
    c.deviceOpen = d_->device != 0;
    return c;
}

bool SdlAudioPlayer::waitUntilDeviceClosed(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(d_->mutex);
    return d_->changed.wait_for(lock, timeout, [this] { return d_->device == 0; });
}

void ReleasePlayer(QVAudio* player) { delete player; }

PlayerPtr CreateAudioPlayer() { return PlayerPtr(SdlAudioPlayer::create().release()); }

} // namespace libQVAudio
