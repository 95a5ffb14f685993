/*
 * Synthesizes single notes and drum strokes, and places them on a beat grid. An instrument
 * typically computes each sample from an oscillator phase or random noise, shapes it with a filter
 * and multiplies it by an envelope over time. playNotes renders each note afresh through the given
 * instrument, whereas playHits mixes one finished sound repeatedly. The noisy sounds draw from the
 * caller's generator, so adding or reordering such calls changes the noise of later ones.
 */
#include "tools/clipgen/Instruments.h"

#include <array>
#include <cmath>

namespace clipgen {

// Note 69 is 440 Hz and each 12 steps double it, so 81 gives 880 Hz. Fractional notes work too.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

Signal brass(double freq, double seconds)
{
    // The extra 0.12 s holds the release, so the result is longer than the note and overlaps
    // whatever follows it.
    Signal s(samplesFor(seconds + 0.12));
    Phase a, b, vib;
    Biquad tone = Biquad::lowpass(800);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::min(1.0, t / 0.04) * (t < seconds ? 1.0 : decay(t - seconds, 0.04));
        // The filter is redesigned once per 32 samples, as that costs a sine and a cosine, and its
        // state carries on. The cutoff opens from 1.5 to 6.5 times the note, 660 to 2860 Hz at 440
        // Hz, and closes again during the release.
        if (i % 32 == 0)
            tone.setLowpass(freq * (1.5 + 5.0 * env * std::min(1.0, t / 0.08)), 1.2);
        // Vibrato of 0.4 % at 5 Hz grows to full depth over the first 0.3 s.
        const double f = freq * (1.0 + 0.004 * sineOf(vib.tick(5.0)) * std::min(1.0, t / 0.3));
        // The second sawtooth is 0.3 % sharp, so the two beat slowly against each other, about 1.3
        // times a second at 440 Hz.
        const double x = sawBlep(a.tick(f), f / kRate) + sawBlep(b.tick(f * 1.003), f * 1.003 / kRate);
        s[i] = static_cast<float>(tone.process(static_cast<float>(x * 0.5)) * env);
    }
    return s;
}

Signal pluck(double freq, double seconds, Rng& rng)
{
    // Karplus-Strong: a noise burst circulating in a damped delay line.
    const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(kRate / freq));
    // One trip round the line is one period. The length is a whole number of samples, at least 2,
    // so the pitch moves in steps: 440 Hz gives 109 samples.
    std::vector<float> line(period);
    for (float& x : line)
        x = static_cast<float>(rng.bipolar());
    Signal s(samplesFor(seconds));
    std::size_t pos = 0;
    float last = 0;
    for (float& y : s) {
        const float cur = line[pos];
        // Averaging neighbours dampens high harmonics faster than low ones. The factors add up to
        // 0.997, so even the lowest lose a little on each trip and the note dies away.
        const float next = 0.4985f * (cur + last);
        last = cur;
        line[pos] = next;
        pos = (pos + 1) % period;
        y = cur;
    }
    fadeEnds(s, 0.0, 0.02);
    return s;
}

Signal bell(double freq, double seconds)
{
    // Apart from the first, the partials are not whole multiples of the note, which gives the
    // metallic sound.
    static constexpr std::array<double, 4> ratios{1.0, 2.76, 5.40, 8.93};
    static constexpr std::array<double, 4> levels{1.0, 0.45, 0.22, 0.1};
    Signal s(samplesFor(seconds));
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        Phase p;
        // Higher partials fade sooner: a one-second bell has time constants of 0.35, 0.175, 0.117
        // and 0.0875 s.
        const double tau = seconds * 0.35 / (1.0 + k);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            s[i] += static_cast<float>(sineOf(p.tick(freq * ratios[k])) * levels[k] * hit(t, 0.002, tau));
        }
    }
    fadeEnds(s, 0.0, 0.01);
    return s;
}

Signal chip(double freq, double seconds, double duty)
{
    Signal s(samplesFor(seconds));
    Phase p;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The level starts at full and settles at 60 %, which accents the start of the note.
        const double env = 0.6 + 0.4 * decay(t, 0.08);
        s[i] = static_cast<float>(squareBlep(p.tick(freq), freq / kRate, duty) * 0.5 * env);
    }
    fadeEnds(s, 0.002, 0.01);
    return s;
}

Signal strings(double freq, double seconds)
{
    Signal s(samplesFor(seconds + 0.3));
    // Different starting phases keep the three sawtooths from all jumping on the same sample at
    // the start.
    std::array<Phase, 3> osc{Phase(0.0), Phase(0.31), Phase(0.67)};
    static constexpr std::array<double, 3> detune{0.996, 1.0, 1.005};
    Phase vib;
    // The cutoff follows the note at five times its frequency until it reaches 6000 Hz, at a note
    // of 1200 Hz.
    Biquad tone = Biquad::lowpass(std::min(freq * 5, 6000.0), 0.7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Swells in over 0.15 s, then releases from the nominal end into the 0.3 s added above.
        const double env = std::min(1.0, t / 0.15) * (t < seconds ? 1.0 : decay(t - seconds, 0.1));
        const double v = 1.0 + 0.005 * sineOf(vib.tick(5.5));
        double x = 0;
        for (std::size_t k = 0; k < osc.size(); ++k) {
            const double f = freq * detune[k] * v;
            x += sawBlep(osc[k].tick(f), f / kRate);
        }
        s[i] = static_cast<float>(tone.process(static_cast<float>(x / 3)) * env);
    }
    return s;
}

Signal bass(double freq, double seconds)
{
    Signal s(samplesFor(seconds));
    Phase p;
    Biquad tone = Biquad::lowpass(freq * 4, 0.9);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The sine and the sawtooth share one phase and stay locked together. A second tick per
        // sample would double the pitch.
        const double ph = p.tick(freq);
        const double x = 0.7 * sineOf(ph) + 0.3 * sawBlep(ph, freq / kRate);
        s[i] = static_cast<float>(tone.process(static_cast<float>(x)) * hit(t, 0.004, 0.35));
    }
    fadeEnds(s, 0.0, 0.015);
    return s;
}

Signal organ(double freq, double seconds)
{
    Signal s(samplesFor(seconds));
    Phase a, b, c;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Adds the octave and the double octave. The three peaks sum to at most 1.75, so the
        // factor 0.5 below keeps the note under 0.875.
        const double x = sineOf(a.tick(freq)) + 0.5 * sineOf(b.tick(freq * 2)) + 0.25 * sineOf(c.tick(freq * 4));
        s[i] = static_cast<float>(x * 0.5 * std::min(1.0, t / 0.01) * (0.7 + 0.3 * decay(t, 0.2)));
    }
    fadeEnds(s, 0.0, 0.02);
    return s;
}

Signal kick()
{
    Signal s(samplesFor(0.45));
    Phase p;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch drops from 158 Hz towards 48 Hz and is near 88 Hz after 0.03 s. Phase
        // accumulates the changing frequency, so the sweep has no jumps.
        const double f = 48 + 110 * decay(t, 0.03);
        s[i] = static_cast<float>(sineOf(p.tick(f)) * hit(t, 0.001, 0.13));
    }
    return s;
}

Signal snare(Rng& rng)
{
    Signal s(samplesFor(0.3));
    Phase body;
    Biquad rattle = Biquad::bandpass(4200, 0.7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The body starts at 225 Hz, falls quickly to 185 Hz and fades before the noise does.
        const double tone = sineOf(body.tick(185 + 40 * decay(t, 0.01))) * hit(t, 0.001, 0.04);
        const double n = rattle.process(static_cast<float>(rng.bipolar())) * hit(t, 0.001, 0.07);
        s[i] = static_cast<float>(0.6 * tone + 1.4 * n);
    }
    return s;
}

Signal hat(Rng& rng, bool open)
{
    Signal s(samplesFor(open ? 0.35 : 0.08));
    Biquad hp = Biquad::highpass(7000, 0.8);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] = static_cast<float>(hp.process(static_cast<float>(rng.bipolar())) * hit(t, 0.0005, open ? 0.12 : 0.02));
    }
    return s;
}

Signal crash(Rng& rng, double seconds)
{
    Signal s(samplesFor(seconds));
    Biquad hp = Biquad::highpass(3000, 0.6);
    Biquad ring = Biquad::bandpass(5200, 2.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float n = hp.process(static_cast<float>(rng.bipolar()));
        // The band-pass takes the already high-passed noise and adds weight around 5200 Hz.
        s[i] = static_cast<float>((n + 1.5 * ring.process(n)) * hit(t, 0.002, seconds * 0.22));
    }
    fadeEnds(s, 0.0, seconds * 0.3);
    return s;
}

Signal tom(double freq)
{
    Signal s(samplesFor(0.5));
    Phase p;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Starts at one and a half times the note and slides down to it.
        s[i] = static_cast<float>(sineOf(p.tick(freq * (1 + 0.5 * decay(t, 0.04)))) * hit(t, 0.001, 0.16));
    }
    return s;
}

Signal timpani(double freq, double seconds, Rng& rng)
{
    Signal s(samplesFor(seconds));
    Phase a, b;
    Biquad thud = Biquad::lowpass(500);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double tone = sineOf(a.tick(freq)) + 0.4 * sineOf(b.tick(freq * 1.5));
        // The noise has its own short envelope inside the overall one, so it is heard only at the
        // stroke.
        const double n = thud.process(static_cast<float>(rng.bipolar())) * hit(t, 0.001, 0.03);
        s[i] = static_cast<float>((tone * 0.8 + n) * hit(t, 0.002, seconds * 0.35));
    }
    fadeEnds(s, 0.0, 0.05);
    return s;
}

void playNotes(Signal& out, const Instrument& instrument, const std::vector<Note>& notes, double bpm, double gain,
               double offset)
{
    // bpm must not be zero. At 120 bpm a beat lasts 0.5 s, so a note on beat 3 with an offset of 1
    // s starts at 2.5 s.
    const double beat = 60.0 / bpm;
    for (const Note& n : notes)
        mixInto(out, instrument(midiHz(n.note), n.beats * beat), offset + n.beat * beat, gain * n.gain);
}

// Each stroke is the same recording at the same gain, noise included. Strokes that should differ
// need separately rendered sounds.
void playHits(Signal& out, const Signal& hitSound, const std::vector<double>& beats, double bpm, double gain,
              double offset)
{
    const double beat = 60.0 / bpm;
    for (double b : beats)
        mixInto(out, hitSound, offset + b * beat, gain);
}

} // namespace clipgen
