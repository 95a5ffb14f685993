#include "platform/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace libQVAudio {

void LimitPeaks(std::span<const float> in, float gain, float ceiling, uint32_t attack, uint32_t release,
                std::span<float> out)
{
    const std::size_t n = in.size();
    const std::size_t span = std::max<uint32_t>(attack, 1);
    const auto needed = [&](std::size_t i) {
        const float level = std::fabs(in[i] * gain);
        return level > ceiling ? ceiling / level : 1.0f;
    };
    // First `out` holds, for each frame, the lowest gain any of the next
    // `span` frames needs (a sliding minimum, walked backwards).
    struct Need {
        std::size_t frame;
        float gain;
    };
    std::deque<Need> lowest;
    for (std::size_t i = n; i-- > 0;) {
        const float gainHere = needed(i);
        while (!lowest.empty() && lowest.back().gain >= gainHere)
            lowest.pop_back();
        lowest.push_back({i, gainHere});
        if (lowest.front().frame >= i + span)
            lowest.pop_front();
        out[i] = lowest.front().gain;
    }
    // Averaged over the `span` frames up to each frame, that minimum ramps
    // down ahead of a peak and still never exceeds what the peak needs: every
    // frame in the average looks ahead to it. The release then lets the gain
    // rise only gradually, never above the ramp. The final clamp only catches
    // the rounding of the running sum.
    const float recovery = release > 0 ? 1.0f - std::exp(-1.0f / static_cast<float>(release)) : 1.0f;
    std::vector<float> window(span, 1.0f);
    double sum = static_cast<double>(span);
    float current = 1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        float& slot = window[i % span];
        sum += out[i] - slot;
        slot = out[i];
        const float ramp = static_cast<float>(sum / static_cast<double>(span));
        current = std::min(ramp, current + (1.0f - current) * recovery);
        out[i] = std::clamp(in[i] * gain * current, -ceiling, ceiling);
    }
}

} // namespace libQVAudio
