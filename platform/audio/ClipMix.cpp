#include "platform/audio/ClipMix.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace libQVAudio {

uint64_t ClipMix::Part::End() const
{
    const uint64_t played = start + clip->Frames();
    return fadeAt == UINT64_MAX ? played : std::min(played, fadeAt + ramp);
}

float ClipMix::Part::Gain(uint64_t frame) const
{
    if (frame < fadeAt)
        return 1.0f;
    const uint64_t i = frame - fadeAt;
    return i < ramp ? float(ramp - i) / float(ramp + 1) : 0.0f;
}

void ClipMix::Add(std::shared_ptr<const PlayableClip> clip, uint64_t at)
{
    // Parts that ended before what may still be rendered again are dropped.
    std::erase_if(parts_, [at](const Part& p) { return p.End() + kLimiterFrames < at; });
    parts_.push_back({std::move(clip), at});
}

void ClipMix::FadeAll(uint64_t at, uint64_t ramp)
{
    for (Part& p : parts_)
        if (p.LiveAt(at)) {
            p.fadeAt = at;
            p.ramp = ramp;
        }
}

void ClipMix::FadeOldest(uint64_t at, uint64_t ramp)
{
    for (Part& p : parts_) // in the order they were added
        if (p.SoundingAt(at)) {
            p.fadeAt = at;
            p.ramp = ramp;
            return;
        }
}

std::size_t ClipMix::SoundingAt(uint64_t at) const
{
    return static_cast<std::size_t>(
        std::count_if(parts_.begin(), parts_.end(), [at](const Part& p) { return p.SoundingAt(at); }));
}

uint64_t ClipMix::End() const
{
    uint64_t end = 0;
    for (const Part& p : parts_)
        end = std::max(end, p.End());
    return end;
}

bool ClipMix::Uses(const PlayableClip* clip) const
{
    return std::any_of(parts_.begin(), parts_.end(), [clip](const Part& p) { return p.clip.get() == clip; });
}

void ClipMix::Replace(const PlayableClip* from, const std::shared_ptr<const PlayableClip>& to)
{
    for (Part& p : parts_)
        if (p.clip.get() == from)
            p.clip = to;
}

void ClipMix::Sum(uint64_t from, std::size_t count, float left, float right, float* out) const
{
    std::fill(out, out + 2 * count, 0.0f);
    std::vector<float> part;
    for (const Part& p : parts_) {
        const uint64_t begin = std::max(from, p.start);
        const uint64_t end = std::min<uint64_t>(from + count, p.End());
        if (begin >= end)
            continue;
        const std::size_t n = static_cast<std::size_t>(end - begin);
        part.resize(2 * n);
        p.clip->Render(begin - p.start, n, left, right, part.data());
        float* to = out + 2 * (begin - from);
        for (std::size_t i = 0; i < n; ++i) {
            const float g = p.Gain(begin + i);
            to[2 * i] += part[2 * i] * g;
            to[2 * i + 1] += part[2 * i + 1] * g;
        }
    }
}

void ClipMix::Render(uint64_t from, std::size_t count, float left, float right, float* out) const
{
    if (!limit_) {
        Sum(from, count, left, right, out);
        return;
    }
    // The gain each frame needs to stay below the ceiling is taken as the
    // smallest over the next kLimiterFrames, then averaged over the
    // kLimiterFrames before: every frame whose window holds a loud one is
    // lowered at least as far as that one needs, and the gain moves smoothly.
    // That needs the sum from kLimiterFrames - 1 before the span to as far after.
    constexpr std::size_t W = kLimiterFrames;
    const uint64_t lead = std::min<uint64_t>(from, W - 1); // frames before 0 are silence
    const std::size_t total = static_cast<std::size_t>(lead) + count + W - 1;
    std::vector<float> sum(2 * total);
    Sum(from - lead, total, left, right, sum.data());
    const std::size_t pad = W - 1 - static_cast<std::size_t>(lead); // silent frames assumed before the start
    std::vector<float> need(pad + total, 1.0f);
    bool loud = false;
    for (std::size_t i = 0; i < total; ++i) {
        const float peak = std::max(std::fabs(sum[2 * i]), std::fabs(sum[2 * i + 1]));
        if (peak > kCeiling) {
            need[pad + i] = kCeiling / peak;
            loud = true;
        }
    }
    const float* span = sum.data() + 2 * lead;
    if (!loud) {
        std::copy(span, span + 2 * count, out);
        return;
    }
    // least[k]: the smallest need over [k, k + W), for k from the first frame
    // the averages use (W - 1 before the span) to the span's last.
    const std::size_t frames = W - 1 + count;
    std::vector<float> least(frames);
    std::deque<std::size_t> window; // indices into need, their values increasing
    std::size_t next = 0;
    for (std::size_t k = 0; k < frames; ++k) {
        for (; next < k + W; ++next) {
            while (!window.empty() && need[window.back()] >= need[next])
                window.pop_back();
            window.push_back(next);
        }
        while (window.front() < k)
            window.pop_front();
        least[k] = need[window.front()];
    }
    double running = 0;
    for (std::size_t k = 0; k + 1 < W; ++k)
        running += least[k];
    for (std::size_t i = 0; i < count; ++i) {
        running += least[i + W - 1];
        const float g = static_cast<float>(running / double(W));
        running -= least[i];
        out[2 * i] = span[2 * i] * g;
        out[2 * i + 1] = span[2 * i + 1] * g;
    }
}

} // namespace libQVAudio
