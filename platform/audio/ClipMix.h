#pragma once

#include "platform/audio/PlayableClip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace libQVAudio {

// What one playback stream carries: clips placed at frames of the stream,
// each possibly ending early with a fade, summed and, when asked, passed
// through a limiter. Rendering depends only on the parts and the frames
// asked for, so that a span the server still holds can be rendered again
// after a part was added or faded, and written over what it holds.
class ClipMix {
public:
    // Peak level the limiter keeps the sum below (full scale is 1).
    static constexpr float kCeiling = 0.98f;
    // How far the limiter looks ahead, and how long it takes to recover.
    static constexpr std::size_t kLimiterFrames = 480;

    explicit ClipMix(bool limit) : limit_(limit) {}

    // Places `clip` so that its first frame plays at stream frame `at`.
    void Add(std::shared_ptr<const PlayableClip> clip, uint64_t at);
    // Ends every part that still sounds at `at`, or begins later, with a fade of `ramp` frames
    // from there: the part fades to silence and plays no more.
    void FadeAll(uint64_t at, uint64_t ramp);
    // Fades the part that began first among those sounding at `at`, as FadeAll.
    void FadeOldest(uint64_t at, uint64_t ramp);
    // How many parts sound at stream frame `at` (have begun and not ended).
    std::size_t SoundingAt(uint64_t at) const;
    // The stream frame after the last one that carries sound.
    uint64_t End() const;
    // True while `clip` is one of the parts.
    bool Uses(const PlayableClip* clip) const;
    // Points the parts that play `from` at `to` (the same sound, in other
    // storage).
    void Replace(const PlayableClip* from, const std::shared_ptr<const PlayableClip>& to);

    // Writes stereo frames [from, from + count) of the stream into `out`, the
    // clips' channels scaled by `left` and `right`.
    void Render(uint64_t from, std::size_t count, float left, float right, float* out) const;

private:
    struct Part {
        std::shared_ptr<const PlayableClip> clip;
        uint64_t start = 0;               // stream frame of the clip's first frame
        uint64_t fadeAt = UINT64_MAX;     // stream frame where its fade begins
        uint64_t ramp = 0;                // frames of the fade
        uint64_t End() const;             // stream frame after its last sound
        float Gain(uint64_t frame) const; // the fade's gain at a stream frame
        // Not ended at `at` (it may begin later).
        bool LiveAt(uint64_t at) const { return at < End() && fadeAt > at; }
        bool SoundingAt(uint64_t at) const { return start <= at && LiveAt(at); }
    };

    void Sum(uint64_t from, std::size_t count, float left, float right, float* out) const;

    bool limit_;
    std::vector<Part> parts_;
};

} // namespace libQVAudio
