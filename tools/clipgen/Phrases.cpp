/*
 * Synthesizes short human and percussive sounds as unmastered mono signals. The laugh, the wails
 * and each voice in the crowd are written as a score, with timed points for pitch, loudness,
 * breath and vowel, which one call to voice then renders. The smack, clap and gunshot are instead
 * built sample by sample from filtered noise, with swept sines in the smack and the shot. Applause
 * layers many copies of clap, and it and the crowd finish in reverb. Every random choice comes
 * from the caller's Rng, so adding, removing or reordering draws changes what a given seed
 * produces.
 */
#include "tools/clipgen/Phrases.h"

#include "tools/clipgen/Reverb.h"
#include "tools/clipgen/Voice.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace clipgen {

Signal laugh(const LaughSpec& spec, Rng& rng)
{
    // The rate must be above zero. At 5 syllables per second the period is 0.2 s, so six syllables
    // without an inhale make a 1.35 s clip.
    const double period = 1.0 / spec.rate;
    VoiceSpec v;
    v.seconds = spec.syllables * period + spec.inhale + 0.15;
    v.formantScale = spec.scale;
    v.roughness = spec.roughness;
    v.jitter = 0.02;
    v.pitch = Envelope{};
    v.loud = Envelope{{0, 0}};
    v.breath = Envelope{{0, 0}};
    v.vowels = {{0, spec.vowel}};
    double t = 0.02;
    for (int k = 0; k < spec.syllables; ++k) {
        // Runs from 0 at the first syllable to 1 at the last, moving pitch toward pitchEnd and
        // level from 1.0 down to 0.65. A single syllable takes 0, which avoids dividing by zero.
        const double along = spec.syllables > 1 ? static_cast<double>(k) / (spec.syllables - 1) : 0.0;
        const double f = (spec.pitch + (spec.pitchEnd - spec.pitch) * along) * rng.range(0.94, 1.06);
        const double len = period * rng.range(0.85, 1.15);
        // The first 18 % of a syllable is only breath, then the voice runs for the voiced
        // fraction. With len 0.2 and voiced 0.55, it sounds from t + 0.036 to t + 0.146, and the
        // breath ends at t + 0.176, before the next syllable adds its points.
        const double on = t + len * 0.18;
        const double off = t + len * (0.18 + spec.voiced);
        const double level = 1.0 - 0.35 * along;
        v.breath.add(t, 0);
        v.breath.add(t + 0.012, spec.breath);
        v.breath.add(on + 0.01, spec.breath * 0.3);
        v.breath.add(off, spec.breath * 0.2);
        v.breath.add(off + 0.03, 0);
        v.loud.add(t, 0);
        v.loud.add(on, 0);
        v.loud.add(on + 0.015, level);
        v.loud.add(off - 0.02, level * 0.8);
        v.loud.add(off + 0.02, 0);
        // Each "ha" starts high and falls.
        v.pitch.add(on, f * 1.08);
        v.pitch.add(off, f * 0.9);
        t += len;
    }
    if (spec.inhale > 0) {
        // A high, breathy gasp back in.
        v.breath.add(t + 0.05, 0);
        v.breath.add(t + 0.12, spec.breath * 1.2);
        // The gasp has to last longer than 0.12 s, or this closing point would fall before the
        // peak above.
        v.breath.add(t + spec.inhale, 0);
        v.loud.add(t + 0.05, 0);
        v.loud.add(t + 0.12, 0.12);
        v.loud.add(t + spec.inhale, 0);
        v.pitch.add(t + 0.05, spec.pitch * 1.6);
        v.pitch.add(t + spec.inhale, spec.pitch * 1.9);
        // The syllable vowel is repeated at t so that the move to 'i' starts only after the last
        // "ha".
        v.vowels = {{0, spec.vowel}, {t, spec.vowel}, {t + 0.1, 'i'}};
    }
    return voice(v, rng);
}

Signal cry(const CrySpec& spec, Rng& rng)
{
    VoiceSpec v;
    v.seconds = spec.seconds;
    v.formantScale = spec.scale;
    v.roughness = spec.roughness;
    v.vibratoHz = 6.5;
    v.vibratoDepth = 0.025;
    v.jitter = 0.03;
    v.pitch = Envelope{};
    v.loud = Envelope{{0, 0}};
    v.breath = Envelope{{0, 0}};
    v.vowels.clear();
    double t = 0.05;
    while (t < spec.seconds - 0.4) {
        // The cap ends a wail at least 0.2 s before the clip does. In a 5 s clip, a wail starting
        // at 4.2 gets at most 0.6 s; the loop condition guarantees that the cap itself stays above
        // 0.2 s.
        const double len = std::min(spec.wail * rng.range(0.7, 1.3), spec.seconds - t - 0.2);
        const double f = spec.pitch * rng.range(0.9, 1.1);
        // "w" glide into the vowel, a rise, a long fall: "waaah".
        v.vowels.emplace_back(t, 'u');
        v.vowels.emplace_back(t + 0.12, spec.vowel);
        v.vowels.emplace_back(t + len * 0.8, spec.vowel);
        v.vowels.emplace_back(t + len, spec.vowel == 'a' ? 'o' : spec.vowel);
        v.pitch.add(t, f * 0.8);
        v.pitch.add(t + len * 0.25, f * 1.15);
        v.pitch.add(t + len * 0.6, f * 1.05);
        v.pitch.add(t + len, f * 0.75);
        v.loud.add(t, 0);
        v.loud.add(t + 0.08, 0.8);
        if (spec.sobRate > 0) {
            // Sobbing breaks the wail into pulses.
            for (double s = t + 0.15; s < t + len - 0.1; s += 1.0 / spec.sobRate) {
                // Each pulse peaks and then dips half a period later: at 4 pulses per second,
                // peaks are 0.25 s apart with a dip 0.125 s after each.
                v.loud.add(s, 1.0);
                v.loud.add(s + 0.5 / spec.sobRate, 0.25);
            }
        }
        v.loud.add(t + len * 0.3, 1.0);
        v.loud.add(t + len - 0.1, 0.7);
        v.loud.add(t + len, 0);
        v.breath.add(t, 0.1);
        v.breath.add(t + len, 0.05);
        t += len;
        // Sobbing inhales: short, high, breathy.
        const int sobs = 1 + rng.below(3);
        const double gap = spec.gap * rng.range(0.8, 1.2);
        // t stays fixed in this loop, so its test admits the whole group of sobs or none. After a
        // wail shortened by the cap, t is 0.2 s from the end and no sobs follow.
        for (int k = 0; k < sobs && t < spec.seconds - 0.3; ++k) {
            // Spreads the sobs evenly over the gap: three sobs in 0.6 s start at 0.06, 0.26 and
            // 0.46 s.
            const double s = t + gap * (k + 0.3) / sobs;
            v.breath.add(s, 0);
            v.breath.add(s + 0.03, 0.5);
            v.breath.add(s + 0.09, 0);
            v.loud.add(s, 0);
            v.loud.add(s + 0.03, 0.1);
            v.loud.add(s + 0.09, 0);
            v.pitch.add(s, spec.pitch * 1.4);
            v.vowels.emplace_back(s, 'i');
        }
        t += gap;
    }
    // Clips of 0.45 s or less never enter the loop, so the vowel list needs an entry here;
    // loudness and breath stay at zero.
    if (v.vowels.empty())
        v.vowels = {{0, spec.vowel}};
    return voice(v, rng);
}

Signal kissSmack(Rng& rng, double brightness)
{
    Signal s(samplesFor(0.12));
    Phase squeak, pop;
    Biquad click = Biquad::bandpass(1800 * brightness, 1.8);
    Biquad hiss = Biquad::bandpass(2600 * brightness, 1.2);
    const double release = 0.045;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Lips pressed and pulled: a faint rising squeak with air.
        const double before = t < release ? std::sin(kPi * t / release) : 0.0;
        // The squeak climbs from 900 to about 1305 Hz (times brightness) by the release at 45 ms,
        // where its half-sine envelope is back at zero.
        const double sq = sineOf(squeak.tick((900 + 9000 * t) * brightness)) * 0.15 * before;
        const double air = hiss.process(static_cast<float>(rng.bipolar())) * 0.3 * before;
        // The seal breaks: a sharp click and a short hollow pop.
        const double r = t - release;
        // Noise enters for only 1.5 ms, but the filter is fed zeros the rest of the time so that
        // its ringing can die out naturally.
        const double c = click.process(static_cast<float>(r >= 0 && r < 0.0015 ? rng.bipolar() * 2.5 : 0.0));
        const double p = r >= 0 ? sineOf(pop.tick(380 * brightness + 600 * decay(r, 0.01))) * decay(r, 0.012) : 0.0;
        s[i] = static_cast<float>(sq + air + c + 0.6 * p);
    }
    return s;
}

Signal clap(Rng& rng, double centre)
{
    Signal s(samplesFor(0.07));
    Biquad body = Biquad::bandpass(centre, 1.4);
    Biquad air = Biquad::highpass(centre * 1.5);
    // Palms meet in a few quick slaps of skin.
    const double second = rng.range(0.002, 0.005);
    const double tau = rng.range(0.006, 0.012);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = hit(t, 0.0004, tau) + 0.6 * hit(t - second, 0.0004, tau * 0.8);
        const float n = static_cast<float>(rng.bipolar() * env);
        s[i] = body.process(n) * 1.6f + air.process(n) * 0.4f;
    }
    filterInPlace(s, Biquad::lowpass(9000));
    return s;
}

Signal applause(const ApplauseSpec& spec, Rng& rng)
{
    // A shared pool of 24 claps is rendered once, because the default crowd claps roughly 900
    // times. Clappers may share a sound; their own rate, level and timing keep them apart.
    std::vector<Signal> hands;
    for (int k = 0; k < 24; ++k)
        hands.push_back(clap(rng, rng.range(700, 2600)));
    Signal out = silence(spec.seconds);
    for (int c = 0; c < spec.clappers; ++c) {
        const Signal& own = hands[static_cast<std::size_t>(rng.below(static_cast<int>(hands.size())))];
        const double rate = spec.rate * rng.range(0.75, 1.3);
        const double level = rng.range(0.3, 1.0);
        double t = rng.range(0.0, spec.swell);
        // Everyone stops at a different moment: with the defaults, between 3.4 and 4.9 s.
        const double stop = spec.seconds * rng.range(spec.fadeFrom, 1.0) - 0.1;
        while (t < stop) {
            // Claps weaken over a person's last 0.8 s, so one that falls 0.4 s before the stop
            // plays at half level.
            const double fadeOut = std::clamp((stop - t) / 0.8, 0.0, 1.0);
            mixInto(out, own, t, level * rng.range(0.7, 1.0) * fadeOut);
            t += (1.0 / rate) * rng.range(0.9, 1.1);
        }
    }
    return reverb(out, {0.75, 0.3, 0.3, 0.6});
}

Signal crowdCheer(double seconds, int voices, int screams, Rng& rng)
{
    Signal out = silence(seconds);
    static constexpr char kCheerVowels[] = {'a', 'e', 'o', 'u'};
    for (int k = 0; k < voices + screams; ++k) {
        const bool scream = k >= voices;
        const bool woman = scream || rng.uniform() < 0.4;
        VoiceSpec v;
        const double start = rng.range(0.0, seconds * 0.5);
        // Starting in the first half leaves each voice at least half the clip, and the cap keeps
        // it from running past the end: in a 4 s clip, a start at 1.5 cuts a drawn 3.0 s to 2.5 s.
        v.seconds = std::min(seconds - start, rng.range(1.0, seconds * 0.8));
        v.formantScale = woman ? rng.range(1.12, 1.25) : rng.range(0.95, 1.05);
        const double base = scream ? rng.range(700, 1100) : (woman ? rng.range(260, 380) : rng.range(140, 220));
        v.pitch =
            Envelope{{0, base * 0.8}, {0.25, base * 1.15}, {v.seconds * 0.7, base * 1.05}, {v.seconds, base * 0.8}};
        v.loud = Envelope{{0, 0}, {0.12, 1.0}, {v.seconds * 0.7, 0.8}, {v.seconds, 0}};
        v.breath = Envelope{{0, scream ? 0.5 : 0.3}, {v.seconds * 0.7, 0.25}, {v.seconds, 0}};
        const char vw = scream ? (rng.uniform() < 0.5 ? 'i' : 'a') : kCheerVowels[rng.below(4)];
        v.vowels = {{0, scream ? 'a' : 'u'}, {0.15, vw}};
        v.vibratoHz = rng.range(5, 7);
        v.vibratoDepth = scream ? 0.03 : 0.01;
        v.roughness = scream ? 0.3 : 0.15;
        v.jitter = 0.03;
        mixInto(out, voice(v, rng), start, scream ? 0.6 : rng.range(0.5, 1.0));
    }
    return reverb(out, {0.8, 0.35, 0.35, 0.6});
}

Signal gunshot(const GunSpec& spec, Rng& rng)
{
    // The length follows the tail's decay, giving 1.37 s for the default 0.25, so a longer tail is
    // not cut off early.
    Signal s(samplesFor(0.12 + spec.tail * 5));
    Biquad crackBand = Biquad::highpass(1200, 0.7);
    Biquad blast = Biquad::lowpass(700, 0.8);
    Biquad tailTone = Biquad::lowpass(2500, 0.6);
    Phase thump;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // One noise sample feeds all three filters, so crack, blast and tail are bands of the same
        // burst.
        const float n = static_cast<float>(rng.bipolar());
        const double crack = crackBand.process(n) * hit(t, 0.0003, 0.006) * spec.crack * 2.5;
        const double boom = blast.process(n) * hit(t, 0.001, 0.05) * spec.body * 2.0;
        const double low =
            sineOf(thump.tick(spec.bodyHz * (1 + 1.5 * decay(t, 0.015)))) * hit(t, 0.001, 0.09) * spec.body;
        // The tail has a fixed level; the crack and body settings leave it unchanged.
        const double tail = tailTone.process(n) * hit(t, 0.004, spec.tail) * 0.35;
        s[i] = static_cast<float>(crack + boom + low + tail);
    }
    return s;
}

} // namespace clipgen
