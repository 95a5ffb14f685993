/*
 * Synthesizes a voiced sound one sample at a time. A pitch phase drives a saw-shaped source,
 * filtered noise is added as breath, and the mix feeds four parallel resonators whose weighted sum
 * is the output. The vowel path is interpolated into resonator settings at a slower control rate,
 * while pitch, loudness and breath are read for every sample. Filters, phases and the random
 * source all carry state, so samples must be made in order.
 */
#include "tools/clipgen/Voice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace clipgen {

namespace {

struct Formants {
    std::array<double, 4> freq;
    std::array<double, 4> gain;
};

// Average adult formant frequencies of the vowels, with relative levels.
Formants vowelFormants(char v)
{
    switch (v) {
    case 'e': return {{530, 1840, 2480, 3500}, {1.0, 0.5, 0.3, 0.12}};
    case 'i': return {{290, 2250, 3000, 3700}, {0.8, 0.45, 0.35, 0.15}};
    case 'o': return {{570, 840, 2410, 3400}, {1.0, 0.7, 0.15, 0.08}};
    case 'u': return {{320, 800, 2240, 3300}, {1.0, 0.4, 0.08, 0.05}};
    case 'm': return {{260, 1100, 2300, 3300}, {1.0, 0.08, 0.04, 0.02}};
    case 'y': return {{800, 1700, 2900, 4000}, {0.9, 0.9, 0.5, 0.25}};
    case 'a':
    default: return {{730, 1090, 2440, 3400}, {1.0, 0.6, 0.3, 0.12}};
    }
}

Formants formantsAt(const std::vector<std::pair<double, char>>& path, double t)
{
    // The path needs at least one target, in order of time. Before the first target its vowel is
    // held, as the last one is after the end.
    if (path.size() == 1 || t <= path.front().first)
        return vowelFormants(path.front().second);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const auto& [t0, v0] = path[i];
        const auto& [t1, v1] = path[i + 1];
        if (t < t1) {
            // With 'a' at 0 s and 'i' at 1 s, t = 0.25 gives k = 0.25 and a first formant of 730 +
            // (290 - 730) * 0.25 = 620 Hz.
            const double k = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
            const Formants a = vowelFormants(v0);
            const Formants b = vowelFormants(v1);
            Formants m;
            for (int j = 0; j < 4; ++j) {
                m.freq[j] = a.freq[j] + (b.freq[j] - a.freq[j]) * k;
                m.gain[j] = a.gain[j] + (b.gain[j] - a.gain[j]) * k;
            }
            return m;
        }
    }
    return vowelFormants(path.back().second);
}

constexpr std::array<double, 4> kBandwidths{90, 110, 160, 220};
constexpr std::size_t kControlStep = 32; // samples between formant updates

} // namespace

Signal voice(const VoiceSpec& spec, Rng& rng)
{
    Signal out(samplesFor(spec.seconds), 0.0f);
    std::array<Biquad, 4> resonators;
    Formants current = formantsAt(spec.vowels, 0);
    Phase glottis;
    Phase vibrato;
    OnePole wander(6.0);
    OnePole tilt(3500.0 * spec.formantScale);
    Biquad breathColour = Biquad::highpass(600);
    double periodGain = 1.0;

    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // True at sample 0 as well, so the resonators are set before they process anything.
        if (i % kControlStep == 0) {
            current = formantsAt(spec.vowels, t);
            for (int j = 0; j < 4; ++j) {
                const double f = current.freq[j] * spec.formantScale;
                // Bandwidth grows more slowly than frequency: at scale 1.5 the formants rise by
                // half, but 90 Hz widens only to 103.5 Hz.
                const double bw = kBandwidths[j] * (0.7 + 0.3 * spec.formantScale);
                resonators[j].setBandpass(f, f / bw);
            }
        }
        // Drawn even when jitter is 0. The order and number of draws per sample shape everything
        // that follows from the same random source, so moving one changes the clip.
        const double drift = wander.process(static_cast<float>(rng.bipolar())) * 6.0;
        const double vib = sineOf(vibrato.tick(spec.vibratoHz)) * spec.vibratoDepth;
        // The floor keeps the phase moving forward even if the envelope or the modulation would
        // take the pitch to zero or below.
        const double f0 = std::max(20.0, spec.pitch.at(t) * (1.0 + vib + drift * spec.jitter));
        const double before = glottis.value();
        const double p = glottis.tick(f0);
        // A phase lower than before has wrapped, so a new period begins. The gain is drawn once
        // here and held until the next wrap: roughness 0.4 and a draw of 0.5 give 0.8.
        if (glottis.value() < before && spec.roughness > 0)
            periodGain = 1.0 - spec.roughness * rng.uniform();
        const double dt = f0 / kRate;
        // Falling saw: a sharp closure once per period, like the glottal pulse.
        const double source = -sawBlep(p, dt) * spec.loud.at(t) * periodGain;
        // Aspiration is stronger in the open part of the period.
        const double open = 0.6 + 0.4 * (p < 0.5 ? 1.0 : 0.0);
        const double air = breathColour.process(static_cast<float>(rng.bipolar())) * spec.breath.at(t) * open;
        // Only the voiced source passes the tilt filter; the breath noise keeps its own high-pass
        // colour.
        const float excitation = tilt.process(static_cast<float>(source)) + static_cast<float>(air);
        double y = 0;
        for (int j = 0; j < 4; ++j)
            y += resonators[j].process(excitation) * current.gain[j];
        out[i] = static_cast<float>(y);
    }
    fadeEnds(out, 0.003, 0.02);
    return out;
}

} // namespace clipgen
