#include "tools/clipgen/Mastering.h"

#include "tools/clipgen/Loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace clipgen {

namespace {

void removeDc(Signal& s)
{
    filterInPlace(s, Biquad::highpass(18.0));
    const double mean = dcOffset(s);
    for (float& x : s)
        x = static_cast<float>(x - mean);
}

// Sliding minimum of `g` over the window [i - radius, i + radius].
std::vector<double> slidingMin(const std::vector<double>& g, std::size_t radius)
{
    std::vector<double> out(g.size());
    std::deque<std::size_t> window; // indices with increasing values
    std::size_t next = 0;
    for (std::size_t i = 0; i < g.size(); ++i) {
        while (next < g.size() && next <= i + radius) {
            while (!window.empty() && g[window.back()] >= g[next])
                window.pop_back();
            window.push_back(next++);
        }
        while (window.front() + radius < i)
            window.pop_front();
        out[i] = g[window.front()];
    }
    return out;
}

// Look-ahead limiter: the gain never exceeds what keeps a sample under the
// ceiling, moves smoothly into a peak and recovers over about 60 ms.
void limit(Signal& s, double ceiling)
{
    const std::size_t look = 96; // 2 ms
    std::vector<double> need(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double a = std::fabs(s[i]);
        need[i] = a > ceiling ? ceiling / a : 1.0;
    }
    const std::vector<double> held = slidingMin(need, look);
    // A moving average of half the window of the held minimum stays below
    // the need of every sample it covers.
    std::vector<double> gain(s.size());
    const std::size_t half = look / 2;
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size() + half; ++i) {
        if (i < s.size()) {
            sum += held[i];
            ++count;
        }
        if (i >= 2 * half + 1) {
            sum -= held[i - 2 * half - 1];
            --count;
        }
        if (i >= half)
            gain[i - half] = sum / static_cast<double>(count);
    }
    const double release = 1.0 - std::exp(-1.0 / (0.060 * kRate));
    double g = 1.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        g = std::min(gain[i], g + (1.0 - g) * release);
        s[i] = static_cast<float>(s[i] * g);
    }
}

} // namespace

void master(Signal& s, const MasterSpec& spec)
{
    if (s.empty())
        return;
    removeDc(s);
    fadeEnds(s, spec.fadeIn, spec.fadeOut);
    const double ceiling = std::pow(10.0, spec.ceilingDbfs / 20);
    for (int pass = 0; pass < 8; ++pass) {
        const double loudness = integratedLoudness(s);
        if (!std::isfinite(loudness))
            return;
        const double change = spec.targetLufs - loudness;
        if (std::fabs(change) < 0.05 && peakDbfs(s) <= spec.ceilingDbfs)
            break;
        scale(s, std::pow(10.0, change / 20));
        limit(s, ceiling);
    }
    // The limiter keeps the mean near zero but not exactly; remove what is
    // left and make sure no rounding pushed a sample over the ceiling.
    const double mean = dcOffset(s);
    for (float& x : s)
        x = static_cast<float>(std::clamp(x - mean, -ceiling, ceiling));
    fadeEnds(s, spec.fadeIn, spec.fadeOut);
}

} // namespace clipgen
