#pragma once

#include "platform/audio/QVAudio.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace libQVAudio {

// How the player runs its output device.
struct PlayerOptions {
    // Frames the device asks for at a time. A start waits at most one period
    // for its first frames to go out, and the device thread wakes once per
    // period while the device is open. SDL's PulseAudio output buffers about
    // one period, so a shorter one drops out when the system is busy; 960
    // frames = 20 ms at 48 kHz plays cleanly.
    uint16_t periodFrames = 960;
    // The device is kept open (running silence) this long after output fell
    // silent, so that a start in quick succession finds it running; then it is
    // closed and none of the player's threads wakes until the next start.
    std::chrono::milliseconds idleClose{10000};
};

// What the output thread has done so far; for tests and benchmarks.
struct OutputCounters {
    uint64_t clipFrames = 0; // clip frames handed to the device since creation
    // When the first frame of the latest start was handed to the device; the
    // epoch when it has not gone out yet.
    std::chrono::steady_clock::time_point firstFrameAt{};
    bool deviceOpen = false;
};

// The audio player on SDL's audio subsystem: one stereo float output device at
// 48 kHz on the default output, opened at the first start and closed again after
// `idleClose` of silence. Clips are decoded once when opened (converted to 48 kHz
// when they have another rate) and the volume is applied as the output thread
// hands the samples out. One player serves the process.
class SdlAudioPlayer final : public QVAudio {
public:
    static constexpr uint32_t kOutputRate = 48000;

    // nullptr when the player's thread cannot be started.
    static std::unique_ptr<SdlAudioPlayer> create(const PlayerOptions& options = {});
    ~SdlAudioPlayer() override;
    SdlAudioPlayer(const SdlAudioPlayer&) = delete;
    SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;

    int SetOutputVolume(int left, int right) override;
    // Refuses (0, logged) anything but a complete WAVE file, and a growing
    // buffer. The clip is always decoded into the player's own buffer, so
    // `data` is not read after the call returns, whatever `copy` says. The
    // previous clip is closed and silenced first, also when opening fails.
    int OpenMemoryClip(bool copy, bool growing, const void* data, std::size_t size, ClipFormat format) override;
    // The clip as it was opened (its own rate and channel count).
    int GetClipInfo(ClipInfo& info) override;
    // Opens the output device when it is not open (0, logged, when it cannot
    // be opened; the next start tries again from scratch) and plays the clip
    // from its beginning. Returns once the clip is armed on the running
    // device; its first frames go out with the device's next period.
    int StartPlayback() override;
    // Under the device's lock: the output thread hands out no further clip
    // frame after this returns.
    int StopPlayback() override;
    int CloseClip() override;

    OutputCounters counters() const;
    // Blocks until the output device is closed (after `idleClose` of silence)
    // or `timeout` has passed; true when it is closed.
    bool waitUntilDeviceClosed(std::chrono::milliseconds timeout) const;

private:
    struct Impl;
    explicit SdlAudioPlayer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
};

} // namespace libQVAudio
