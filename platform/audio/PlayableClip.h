#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace libQVAudio {

// A clip ready for output at 48 kHz: either 16-bit little-endian PCM read in
// place from the caller's bytes (the built-in clips), or float samples the
// player decoded and converted itself. Interleaved, `channels` per frame.
class PlayableClip {
public:
    static constexpr uint32_t kRate = 48000;

    // 16-bit PCM at 48 kHz, read where it lies; `pcm` must outlive the clip.
    static PlayableClip InPlace(const unsigned char* pcm, uint32_t frames, uint16_t channels)
    {
        PlayableClip clip;
        clip.pcm_ = pcm;
        clip.frames_ = frames;
        clip.channels_ = channels;
        return clip;
    }
    // Float samples at 48 kHz, owned by the clip.
    static PlayableClip Owned(std::vector<float> samples, uint16_t channels)
    {
        PlayableClip clip;
        clip.frames_ = static_cast<uint32_t>(samples.size() / channels);
        clip.samples_ = std::move(samples);
        clip.channels_ = channels;
        return clip;
    }

    uint32_t Frames() const { return frames_; }
    // True when the clip reads the caller's bytes.
    bool InPlace() const { return pcm_ != nullptr; }
    // The same clip in float samples of its own.
    PlayableClip Detached() const
    {
        std::vector<float> samples(std::size_t(frames_) * channels_);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = Sample(i / channels_, unsigned(i % channels_));
        return Owned(std::move(samples), channels_);
    }

    // Writes `count` stereo frames from clip frame `from` on into `out`, the
    // first channel scaled by `left`, the second (the first again for a mono
    // clip) by `right`; frames past the end are silence.
    void Render(uint64_t from, std::size_t count, float left, float right, float* out) const
    {
        const unsigned second = channels_ > 1 ? 1 : 0;
        for (std::size_t i = 0; i < count; ++i, ++from) {
            float a = 0.0f;
            float b = 0.0f;
            if (from < frames_) {
                a = Sample(from, 0);
                b = Sample(from, second);
            }
            out[2 * i] = a * left;
            out[2 * i + 1] = b * right;
        }
    }

private:
    float Sample(uint64_t frame, unsigned channel) const
    {
        const std::size_t at = static_cast<std::size_t>(frame) * channels_ + channel;
        if (!pcm_)
            return samples_[at];
        const unsigned char* p = pcm_ + 2 * at; // little-endian, not necessarily aligned
        const auto v = static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
        return static_cast<float>(v) * (1.0f / 32768.0f);
    }

    const unsigned char* pcm_ = nullptr;
    std::vector<float> samples_;
    uint32_t frames_ = 0;
    uint16_t channels_ = 1;
};

} // namespace libQVAudio
