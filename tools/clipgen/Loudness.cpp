/*
 * Measures a clip's level as its highest sample, its mean and its integrated loudness. For
 * loudness the samples are filtered and squared, the squares are averaged over overlapping blocks,
 * and two gates choose which blocks count. Averages are taken on power, not on decibels, and
 * toLufs() converts them for the gates and the result.
 */
#include "tools/clipgen/Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace clipgen {

namespace {

// Second-order section with fixed coefficients (a0 = 1).
struct Section {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double process(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K-weighting curve at 48 kHz: a head-related high
// shelf of about +4 dB above 1.5 kHz and a high-pass near 38 Hz.
std::vector<double> kWeightedSquares(std::span<const float> samples)
{
    Section shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
    Section highpass{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    std::vector<double> squares(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Filtering runs once over the whole signal, so overlapping blocks share the squares and
        // later blocks do not restart the filters.
        const double y = highpass.process(shelf.process(samples[i]));
        squares[i] = y * y;
    }
    return squares;
}

double toLufs(double meanSquare)
{
    // Silence maps to minus infinity, which fails both gates; a mean square of 0.01 gives -20.691.
    return meanSquare <= 0 ? -std::numeric_limits<double>::infinity() : -0.691 + 10 * std::log10(meanSquare);
}

} // namespace

double peakDbfs(std::span<const float> samples)
{
    float peak = 0;
    for (float x : samples)
        peak = std::max(peak, std::fabs(x));
    return peak <= 0 ? -std::numeric_limits<double>::infinity() : 20 * std::log10(peak);
}

double dcOffset(std::span<const float> samples)
{
    if (samples.empty())
        return 0;
    double sum = 0;
    for (float x : samples)
        sum += x;
    return sum / static_cast<double>(samples.size());
}

double integratedLoudness(std::span<const float> samples)
{
    const std::vector<double> squares = kWeightedSquares(samples);
    const std::size_t block = 19200; // 400 ms
    const std::size_t hop = 4800;    // 75 % overlap
    const auto meanOf = [&](std::size_t begin, std::size_t end) {
        double sum = 0;
        for (std::size_t i = begin; i < end; ++i)
            sum += squares[i];
        return end > begin ? sum / static_cast<double>(end - begin) : 0.0;
    };
    std::vector<double> blocks;
    if (squares.size() <= block)
        blocks.push_back(meanOf(0, squares.size()));
    // Samples past the last full block are left out. A signal of 48000 samples gives 7 blocks,
    // starting at 0 up to 28800.
    for (std::size_t start = 0; start + block <= squares.size(); start += hop)
        blocks.push_back(meanOf(start, start + block));

    const auto gatedMean = [&](double gateLufs) {
        double sum = 0;
        std::size_t n = 0;
        for (double b : blocks) {
            if (toLufs(b) > gateLufs) {
                sum += b;
                ++n;
            }
        }
        return n == 0 ? 0.0 : sum / static_cast<double>(n);
    };
    const double absolute = gatedMean(-70.0);
    // A block that passes the first gate has a positive mean, so 0 here means that none passed.
    if (absolute <= 0)
        return -std::numeric_limits<double>::infinity();
    // With equally many blocks at -20 and -40 LUFS, the mean is about -23, the gate about -33 and
    // the result -20.
    return toLufs(gatedMean(toLufs(absolute) - 10.0));
}

} // namespace clipgen
