// Animal calls: crows, crickets, dog, wolf, hen, birds, cow and pig.

#include "tools/clipgen/Recipes.h"
#include "tools/clipgen/Reverb.h"
#include "tools/clipgen/Voice.h"

#include <cmath>

namespace clipgen {

namespace {

// One call of an animal voice: pitch from `f0` to `f1`, one vowel colour.
Signal call(double seconds, double f0, double f1, char vowel, double scale, double roughness, double breath, Rng& rng)
{
    VoiceSpec v;
    v.seconds = seconds;
    v.pitch = Envelope{{0, f0}, {seconds * 0.3, (f0 + f1) * 0.5 * 1.08}, {seconds, f1}};
    v.loud = Envelope{{0, 0}, {std::min(0.02, seconds * 0.2), 1.0}, {seconds * 0.7, 0.8}, {seconds, 0}};
    v.breath = Envelope{{0, breath * 2}, {seconds * 0.3, breath}, {seconds, 0}};
    v.vowels = {{0, vowel}};
    v.formantScale = scale;
    v.roughness = roughness;
    v.jitter = 0.03;
    return voice(v, rng);
}

} // namespace

Signal crowsCawing(Rng& rng)
{
    // Three harsh caws, a pause, two more: the silence after a bad joke.
    Signal s = silence(0.05);
    const double at[] = {0.05, 0.5, 0.95, 2.0, 2.45};
    for (double t : at)
        mixInto(s, call(0.34, 620, 480, 'a', 1.7, 0.8, 0.6, rng), t, rng.range(0.8, 1.0));
    return reverb(s, {0.8, 0.4, 0.3, 0.9});
}

Signal crickets(Rng& rng)
{
    // Two crickets chirping in a quiet night: bursts of three or four
    // pulses of a pure tone near 4.5 kHz.
    const double seconds = 4.5;
    Signal s = silence(seconds);
    const double pitches[] = {4400, 4750};
    for (int c = 0; c < 2; ++c) {
        double t = 0.05 + 0.23 * c;
        while (t < seconds - 0.3) {
            const int pulses = 3 + rng.below(2);
            Signal chirp(samplesFor(0.03 * pulses + 0.02));
            Phase p;
            for (std::size_t i = 0; i < chirp.size(); ++i) {
                const double u = static_cast<double>(i) / kRate;
                const double within = std::fmod(u, 0.03);
                const double gate = within < 0.018 ? std::sin(kPi * within / 0.018) : 0.0;
                chirp[i] = static_cast<float>(sineOf(p.tick(pitches[c])) * gate);
            }
            mixInto(s, chirp, t, c == 0 ? 1.0 : 0.6);
            t += rng.range(0.42, 0.52);
        }
    }
    Signal night = noise(seconds, rng);
    filterInPlace(night, Biquad::lowpass(600));
    mixInto(s, night, 0.0, 0.05);
    return reverb(s, {0.6, 0.4, 0.2, 0.4});
}

Signal funnyDogBarks(Rng& rng)
{
    // A small dog's yappy barks in quick bursts, the last ones higher and sillier.
    Signal s = silence(0.05);
    double t = 0.05;
    for (int k = 0; k < 9; ++k) {
        const double up = k >= 6 ? 1.4 : 1.0;
        mixInto(s, call(rng.range(0.12, 0.17), 650 * up, 420 * up, 'a', 1.45, 0.45, 0.3, rng), t);
        t += k % 3 == 2 ? 0.45 : rng.range(0.2, 0.26);
    }
    return reverb(s, {0.5, 0.5, 0.15, 0.4});
}

Signal wolfHowl(Rng& rng)
{
    // Two long howls rising and falling, a second wolf joining the second.
    Signal s = silence(0.05);
    const auto howl = [&](double seconds, double base) {
        VoiceSpec v;
        v.seconds = seconds;
        v.pitch = Envelope{{0, base * 0.7}, {0.6, base * 1.3}, {seconds * 0.7, base * 1.25}, {seconds, base * 0.8}};
        v.loud = Envelope{{0, 0}, {0.3, 1.0}, {seconds * 0.8, 0.8}, {seconds, 0}};
        v.breath = Envelope{{0, 0.15}};
        v.vowels = {{0, 'u'}, {0.5, 'o'}, {seconds * 0.8, 'o'}, {seconds, 'u'}};
        v.formantScale = 1.2;
        v.vibratoHz = 5.0;
        v.vibratoDepth = 0.012;
        v.jitter = 0.01;
        return voice(v, rng);
    };
    mixInto(s, howl(3.0, 480), 0.05);
    mixInto(s, howl(3.2, 500), 3.4);
    mixInto(s, howl(2.6, 600), 4.0, 0.6);
    return reverb(s, {0.95, 0.5, 0.4, 1.5});
}

Signal henCluck(Rng& rng)
{
    // "Bok, bok, bok, ba-GAWK!" twice: a hen proud of her egg.
    Signal s = silence(0.05);
    double t = 0.05;
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < 4; ++k) {
            mixInto(s, call(0.09, 380, 330, 'o', 1.5, 0.5, 0.3, rng), t, 0.8);
            t += rng.range(0.18, 0.24);
        }
        mixInto(s, call(0.1, 420, 380, 'o', 1.5, 0.5, 0.3, rng), t, 0.8);
        mixInto(s, call(0.5, 650, 820, 'a', 1.6, 0.55, 0.4, rng), t + 0.14);
        t += 0.95;
    }
    return reverb(s, {0.5, 0.5, 0.15, 0.4});
}

Signal birdCheep(Rng& rng)
{
    // Two songbirds: fast frequency-swept chirps and short trills.
    const double seconds = 3.6;
    Signal s = silence(seconds);
    for (int bird = 0; bird < 2; ++bird) {
        double t = 0.05 + 0.4 * bird;
        const double base = bird == 0 ? 3600 : 4600;
        while (t < seconds - 0.3) {
            const int notes = 2 + rng.below(4);
            for (int n = 0; n < notes; ++n) {
                const double len = rng.range(0.04, 0.08);
                const double top = base * rng.range(1.1, 1.5);
                Signal chirp(samplesFor(len));
                Phase p;
                for (std::size_t i = 0; i < chirp.size(); ++i) {
                    const double u = static_cast<double>(i) / chirp.size();
                    const double f = top - (top - base * 0.8) * u + 300 * std::sin(u * 2 * kPi * 3);
                    chirp[i] = static_cast<float>(sineOf(p.tick(f)) * std::sin(kPi * u));
                }
                mixInto(s, chirp, t, bird == 0 ? 1.0 : 0.7);
                t += len + rng.range(0.02, 0.06);
            }
            t += rng.range(0.25, 0.6);
        }
    }
    return reverb(s, {0.7, 0.3, 0.2, 0.5});
}

Signal cowMoo(Rng& rng)
{
    // A long "mmmooooo" from a big chest, then a shorter one.
    Signal s = silence(0.05);
    const auto moo = [&](double seconds, double f) {
        VoiceSpec v;
        v.seconds = seconds;
        v.pitch = Envelope{{0, f * 0.85}, {seconds * 0.3, f * 1.2}, {seconds * 0.75, f * 1.1}, {seconds, f * 0.7}};
        v.loud = Envelope{{0, 0}, {0.15, 0.7}, {0.5, 1.0}, {seconds * 0.8, 0.8}, {seconds, 0}};
        v.breath = Envelope{{0, 0.2}};
        v.vowels = {{0, 'm'}, {0.35, 'u'}, {0.7, 'o'}, {seconds * 0.8, 'o'}, {seconds, 'u'}};
        v.formantScale = 0.75;
        v.roughness = 0.3;
        v.jitter = 0.02;
        return voice(v, rng);
    };
    mixInto(s, moo(2.4, 120), 0.05);
    mixInto(s, moo(1.5, 135), 2.9, 0.85);
    return reverb(s, {0.6, 0.5, 0.2, 0.6});
}

Signal pigOink(Rng& rng)
{
    // Nasal grunts "oink-oink", then a squeal.
    Signal s = silence(0.05);
    double t = 0.05;
    for (int k = 0; k < 5; ++k) {
        mixInto(s, call(rng.range(0.16, 0.22), 260, 200, 'm', 1.25, 0.75, 0.5, rng), t);
        mixInto(s, call(0.12, 300, 220, 'y', 1.3, 0.75, 0.4, rng), t + 0.06, 0.7);
        t += k == 2 ? 0.6 : rng.range(0.3, 0.38);
    }
    mixInto(s, call(0.7, 900, 1150, 'i', 1.4, 0.6, 0.5, rng), t + 0.1, 0.7);
    return reverb(s, {0.5, 0.5, 0.15, 0.4});
}

} // namespace clipgen
