#pragma once

#include "platform/audio/QVAudio.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace libQVAudio {

// How the player uses the sound server.
struct PlayerOptions {
    // What the sink is asked to mix ahead of what it plays: how soon a start
    // is heard, and what a sink that cannot take back what it mixed (a null
    // sink with norewinds) still plays after a stop.
    std::chrono::milliseconds mixAhead{5};
    // What the player writes at a time: how often its thread wakes while a
    // clip plays. The server holds up to twice this beyond what the sink
    // mixed, so a busy machine may delay the thread by about one request
    // without a dropout; a stop or a restart replaces what it holds, so its
    // length does not delay them.
    std::chrono::milliseconds request{250};
    // The fade that ends a stopped or replaced clip, so that it does not click.
    std::chrono::microseconds ramp{3000};
};

// What the player has done so far; for tests and benchmarks.
struct PlayerCounters {
    uint64_t clipFrames = 0; // clip frames handed to the server since creation
    // When the first frames of the latest start were handed to the server (for
    // a clip that joins overlapping ones, when the mix with it was); the epoch
    // while they have not been.
    std::chrono::steady_clock::time_point firstFrameAt{};
    int streams = 0; // playback streams open at the server
};

// The audio player on the sound server's own API (libpulse's threaded main
// loop; PulseAudio, and PipeWire through pipewire-pulse). libpulse is loaded on
// the first start (or routing call), and the server connection is made then.
// Each start opens a playback stream (stereo float at 48 kHz) that the clip is
// written into as the server asks; when the clip has played out the stream is
// closed, so that between sounds nothing runs and nothing wakes. A stop or a
// new clip replaces what the server still holds of the clip with a short fade
// from the sample it is about to play. When the server goes away the streams
// and the connection are dropped; the next start connects again. One player
// serves the process; every call comes from the same thread.
//
// Routing: the connection follows the server's outputs (sink events). When
// clips overlap, a start while clips play is mixed into their stream from the
// first frame the sink may still take (the server's copy is written over, as
// for a stop), through ClipMix's limiter; the stream stays open with silence
// for as long as the server holds after the last sound, then closes, and the
// next start opens another. The virtual microphone is
// three modules at the server: a null sink "jt6_vmic_mix" that every start
// also plays into, in a stream of its own (the output's stream is not
// delayed), a loopback of the default input into it, and the source
// "jt6_vmic" ("VELKOR JT6 Mic") on its monitor. Modules whose arguments name
// that sink, whoever loaded them, are unloaded before new ones are made; this
// player's are unloaded when it is turned off and when the player goes, and
// made again on a new connection after the server went away: while the
// microphone is on, a thread of the player's tries the server every half
// second until it is back, so that programs recording from the device find
// it again without a sound being played first.
class PulsePlayer final : public QVAudio, public IOutputRouting {
public:
    explicit PulsePlayer(const PlayerOptions& options = {});
    ~PulsePlayer() override;
    PulsePlayer(const PulsePlayer&) = delete;
    PulsePlayer& operator=(const PulsePlayer&) = delete;

    int SetOutputVolume(int left, int right) override;
    // Refuses (0, logged) anything but a complete WAVE file, and a growing
    // buffer. 16-bit PCM at 48 kHz (the built-in clips) is played from `data`
    // in place, which must stay valid while the clip is open; other clips are
    // decoded and converted here, bounded by the longest clip accepted
    // (WaveDecoder.h). The previous clip is silenced and closed first, also
    // when opening fails.
    int OpenMemoryClip(bool copy, bool growing, const void* data, std::size_t size, ClipFormat format) override;
    // The clip as it was opened (its own rate and channel count).
    int GetClipInfo(ClipInfo& info) override;
    // Connects to the server when not connected (0, logged, when it cannot be
    // reached; the next start tries again), fades out a clip that still plays
    // and plays the open one from its beginning. Returns once its stream is
    // open and its first samples are with the server.
    int StartPlayback() override;
    // Replaces what the server holds of the clip with the fade and returns;
    // nothing of the clip is written after it.
    int StopPlayback() override;
    // Overlapping clips: the voices still playing an in-place clip take a
    // copy of it, so that its bytes may go.
    int CloseClip() override;
    IOutputRouting* Routing() override;

    std::vector<OutputDevice> Outputs() override;
    void SetOutput(const std::string& sinkName) override;
    std::string Output() const override;
    // Stops what plays when the choice changes.
    void SetOverlap(bool on) override;
    bool Overlap() const override;
    [[nodiscard]] bool SetVirtualMicrophone(bool on) override;
    bool VirtualMicrophone() const override;

    PlayerCounters Counters() const;
    // Blocks until no stream is open at the server or `timeout` has passed;
    // true when none is.
    bool WaitUntilIdle(std::chrono::milliseconds timeout) const;
    // Blocks until `done` holds for the outputs last received (asked again as
    // each list arrives) or `timeout` has passed; true when it held.
    bool WaitForOutputs(const std::function<bool(const std::vector<OutputDevice>&)>& done,
                        std::chrono::milliseconds timeout) const;
    // The server's index of the player's connection (pactl list clients), or
    // -1 when not connected.
    long ClientIndex() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace libQVAudio
