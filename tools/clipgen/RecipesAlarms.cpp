// Sirens, alarms and the telephone bell.

#include "tools/clipgen/Recipes.h"
#include "tools/clipgen/Reverb.h"

#include <array>
#include <cmath>
#include <functional>

namespace clipgen {

namespace {

// An electronic siren voice following `freq` (Hz over time), coloured by a
// horn loudspeaker; `level` shapes the loudness, for distance and pass-by.
Signal sirenTone(double seconds, const std::function<double(double)>& freq, const std::function<double(double)>& level)
{
    Signal s(samplesFor(seconds));
    Phase p;
    Biquad horn = Biquad::peaking(1800, 1.0, 8.0);
    Biquad top = Biquad::lowpass(5000, 0.7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = freq(t);
        const double ph = p.tick(f);
        const double x = 0.6 * squareBlep(ph, f / kRate, 0.5) + 0.4 * sawBlep(ph, f / kRate);
        s[i] = top.process(horn.process(static_cast<float>(std::tanh(1.5 * x) * level(t))));
    }
    // The siren is switched on and off, not cut.
    fadeEnds(s, 0.02, 0.25);
    return s;
}

double triangleOf(double p)
{
    p -= std::floor(p);
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}

} // namespace

Signal siren(Rng&)
{
    // Wail: slow rise and fall between 650 and 1500 Hz, twice.
    const double cycle = 3.0;
    Signal s = sirenTone(
        6.2,
        [&](double t) {
            const double ph = std::fmod(t, cycle) / cycle;
            const double shape = ph < 0.55 ? std::sin(kPi / 2 * ph / 0.55) : std::cos(kPi / 2 * (ph - 0.55) / 0.45);
            return 650 + 850 * shape;
        },
        [](double) { return 1.0; });
    return reverb(s, {0.7, 0.3, 0.2, 0.8});
}

Signal policeCar(Rng&)
{
    // Yelp: quick sweeps, while the car rushes past (Doppler shift and
    // loudness peaking as it goes by).
    const double seconds = 6.0;
    const double pass = 3.0;
    const auto doppler = [&](double t) { return 1.0 + 0.06 * std::tanh((pass - t) * 1.5); };
    Signal s = sirenTone(
        seconds, [&](double t) { return (1150 + 450 * triangleOf(t * 3.2)) * doppler(t); },
        [&](double t) { return 1.0 / (1.0 + 0.6 * (t - pass) * (t - pass)); });
    return reverb(s, {0.6, 0.35, 0.2, 0.8});
}

Signal ambulance(Rng&)
{
    // Hi-lo: two alternating tones.
    Signal s = sirenTone(
        5.6, [](double t) { return std::fmod(t, 1.0) < 0.5 ? 960.0 : 770.0; },
        [](double t) { return 0.6 + 0.4 * std::min(1.0, t / 3.0); });
    // Soften the steps between the tones so they do not click.
    filterInPlace(s, Biquad::lowpass(4000));
    return reverb(s, {0.6, 0.35, 0.2, 0.8});
}

Signal burglarAlarm(Rng&)
{
    // A car alarm cycling through its patterns: whoops, a fast warble, beeps.
    const auto pattern = [](double t) {
        if (t < 1.8)
            return 1000 + 1500 * std::fmod(t, 0.15) / 0.15;
        if (t < 3.6)
            return std::fmod(t, 0.1) < 0.05 ? 1900.0 : 1250.0;
        return 2500.0;
    };
    const auto gate = [](double t) {
        if (t < 3.6)
            return 1.0;
        return std::fmod(t - 3.6, 0.2) < 0.11 ? 1.0 : 0.0;
    };
    Signal s = sirenTone(5.4, pattern, gate);
    filterInPlace(s, Biquad::lowpass(6000));
    return reverb(s, {0.5, 0.3, 0.15, 0.6});
}

Signal phoneRing(Rng&)
{
    // An old telephone: a clapper strikes two bells twenty times a second;
    // two rings with a pause.
    static constexpr std::array<double, 4> ratios{1.0, 2.32, 3.91, 5.43};
    static constexpr std::array<double, 4> levels{1.0, 0.6, 0.35, 0.2};
    const double bells[2] = {1020, 1260};
    Signal s = silence(4.4);
    for (double ring : {0.05, 2.45}) {
        for (int k = 0; k < 34; ++k) {
            const double f = bells[k % 2];
            Signal strike(samplesFor(0.4));
            for (std::size_t j = 0; j < ratios.size(); ++j) {
                Phase p;
                for (std::size_t i = 0; i < strike.size(); ++i) {
                    const double t = static_cast<double>(i) / kRate;
                    strike[i] +=
                        static_cast<float>(sineOf(p.tick(f * ratios[j])) * levels[j] * hit(t, 0.0005, 0.15 / (1 + j)));
                }
            }
            mixInto(s, strike, ring + k * 0.05);
        }
    }
    return reverb(s, {0.4, 0.5, 0.15, 0.5});
}

} // namespace clipgen
