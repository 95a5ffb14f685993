// Guns, thunder, knocking, typing, light switches and a slip.

#include "tools/clipgen/Phrases.h"
#include "tools/clipgen/Recipes.h"
#include "tools/clipgen/Reverb.h"

#include <array>
#include <cmath>

namespace clipgen {

namespace {

// A struck object: a short excitation ringing a few damped modes.
Signal modalHit(const double* freqs, const double* taus, std::size_t modes, double seconds, double hardness, Rng& rng)
{
    Signal s(samplesFor(seconds));
    for (std::size_t m = 0; m < modes; ++m) {
        Phase p(rng.uniform());
        const double level = 1.0 / (1.0 + m * 0.6);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            s[i] += static_cast<float>(sineOf(p.tick(freqs[m])) * level * hit(t, 0.0008, taus[m]));
        }
    }
    // The contact itself: a click whose brightness is the hardness.
    Biquad contact = Biquad::bandpass(1500 + 3000 * hardness, 1.0);
    for (std::size_t i = 0; i < s.size() && i < 200; ++i)
        s[i] += contact.process(static_cast<float>(rng.bipolar() * decay(i / double(kRate), 0.0008) * 2.0 * hardness));
    return s;
}

// A short plastic tick: a noise burst through one broad resonance.
Signal tick(double centre, double tau, Rng& rng)
{
    Signal s(samplesFor(tau * 8 + 0.002));
    Biquad band = Biquad::bandpass(centre, 2.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] = band.process(static_cast<float>(rng.bipolar() * hit(t, 0.0003, tau)));
    }
    return s;
}

// Mechanical click of a switch: two snaps a few milliseconds apart.
Signal switchClick(Rng& rng)
{
    Signal s = tick(3000, 0.003, rng);
    mixInto(s, tick(1700, 0.006, rng), 0.009, 0.8);
    return s;
}

// Mains hum of a lamp or tube: 100 Hz with buzzing harmonics.
Signal hum(double seconds, const Envelope& level)
{
    Signal s(samplesFor(seconds));
    Phase p;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double ph = p.tick(100);
        const double x = sineOf(ph) + 0.5 * sineOf(ph * 2) + 0.3 * sineOf(ph * 3) + 0.15 * sineOf(ph * 5);
        s[i] = static_cast<float>(x * level.at(t));
    }
    return s;
}

} // namespace

Signal machineGun(Rng& rng)
{
    // A burst of fifteen rounds a second, with the bolt's clack and an echo.
    Signal s = silence(0.05);
    double t = 0.05;
    for (int k = 0; k < 38; ++k) {
        mixInto(s, gunshot({0.9, 0.8, 85, 0.08}, rng), t, rng.range(0.75, 1.0));
        const double freqs[] = {1700, 2900};
        const double taus[] = {0.01, 0.006};
        mixInto(s, modalHit(freqs, taus, 2, 0.05, 0.8, rng), t + 0.03, 0.25);
        t += 1.0 / 15 * rng.range(0.95, 1.05);
    }
    return reverb(s, {0.85, 0.5, 0.3, 1.3});
}

Signal pistol(Rng& rng)
{
    // Two shots with their echo off the surroundings.
    Signal s = silence(0.05);
    mixInto(s, gunshot({1.0, 0.8, 95, 0.12}, rng), 0.05);
    mixInto(s, gunshot({1.0, 0.8, 95, 0.12}, rng), 0.85, 0.9);
    return reverb(s, {0.9, 0.5, 0.35, 1.2});
}

Signal shotgun(Rng& rng)
{
    // Pump action (back and forward), a heavy blast, then the pump again.
    Signal s = silence(0.05);
    const auto pump = [&](double at) {
        const double freqs[] = {900, 1900, 3100};
        const double taus[] = {0.02, 0.012, 0.008};
        Signal slide = noise(0.09, rng);
        filterInPlace(slide, Biquad::bandpass(2500, 1.5));
        for (std::size_t i = 0; i < slide.size(); ++i)
            slide[i] *= 0.3f;
        mixInto(s, modalHit(freqs, taus, 3, 0.1, 0.9, rng), at);
        mixInto(s, slide, at + 0.02);
        mixInto(s, modalHit(freqs, taus, 3, 0.1, 1.0, rng), at + 0.16);
    };
    pump(0.05);
    mixInto(s, gunshot({1.0, 1.5, 55, 0.3}, rng), 0.65, 1.3);
    pump(1.9);
    return reverb(s, {0.9, 0.5, 0.3, 1.0});
}

Signal thunder(Rng& rng)
{
    // A lightning crack, then rolling rumble: low noise swelling in waves.
    const double seconds = 8.0;
    Signal s(samplesFor(seconds));
    Biquad low = Biquad::lowpass(180, 0.7);
    Biquad mid = Biquad::lowpass(900, 0.7);
    Biquad crackBand = Biquad::highpass(800, 0.7);
    OnePole roll(3.0);
    double wave = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float n = static_cast<float>(rng.bipolar());
        if (i % 480 == 0)
            wave = std::fabs(rng.gauss()) * 0.8;
        const double rumbleLevel = roll.process(static_cast<float>(wave)) * hit(t - 0.15, 0.5, 2.8);
        const double rumble = low.process(n) * 5.0 * rumbleLevel + mid.process(n) * 0.4 * rumbleLevel;
        // The crack: several sharp tears in quick succession.
        double crack = 0;
        for (double c : {0.0, 0.035, 0.08, 0.19})
            crack += hit(t - c, 0.0005, 0.02);
        crack = crackBand.process(n) * crack * 1.5 + mid.process(n) * hit(t, 0.005, 0.3) * 0.5;
        s[i] = static_cast<float>(rumble + crack);
    }
    fadeEnds(s, 0.0, 1.5);
    return reverb(s, {0.95, 0.6, 0.3, 1.5});
}

Signal knocking(Rng& rng)
{
    // "Knock-knock-knock" on a wooden door, twice.
    const double freqs[] = {180, 410, 760, 1250};
    const double taus[] = {0.05, 0.035, 0.02, 0.012};
    Signal s = silence(0.05);
    const double at[] = {0.05, 0.27, 0.49, 1.35, 1.57, 1.79};
    for (double t : at)
        mixInto(s, modalHit(freqs, taus, 4, 0.3, 0.4, rng), t, rng.range(0.85, 1.0));
    return reverb(s, {0.5, 0.5, 0.2, 0.5});
}

Signal typing(Rng& rng)
{
    // Fast typing: each key clicks as it goes down and thocks as it bottoms
    // out; every few words the longer, rattling space bar.
    Signal s = silence(0.05);
    double t = 0.05;
    int key = 0;
    while (t < 3.7) {
        const bool space = ++key % 6 == 0;
        const double pitch = space ? 0.6 : rng.range(0.85, 1.2);
        mixInto(s, tick(2600 * pitch, 0.002, rng), t, rng.range(0.4, 0.6));
        mixInto(s, tick(900 * pitch, space ? 0.012 : 0.006, rng), t + rng.range(0.012, 0.02), rng.range(0.7, 1.0));
        if (space)
            mixInto(s, tick(1400, 0.004, rng), t + 0.05, 0.4);
        t += space ? rng.range(0.18, 0.28) : rng.range(0.07, 0.16);
    }
    return reverb(s, {0.3, 0.6, 0.1, 0.3});
}

Signal lightOff(Rng& rng)
{
    // The lamp hums, the switch clicks and the hum dies away.
    Signal s = hum(0.75, Envelope{{0, 0.15}, {0.18, 0.15}, {0.26, 0.0}});
    mixInto(s, switchClick(rng), 0.18);
    return reverb(s, {0.3, 0.5, 0.1, 0.1});
}

Signal lightOn(Rng& rng)
{
    // The switch clicks, a tube flickers into life with a ping and then hums.
    Signal s = hum(0.9, Envelope{{0, 0}, {0.08, 0}, {0.1, 0.2}, {0.13, 0.02}, {0.16, 0.2}, {0.7, 0.15}, {0.9, 0}});
    mixInto(s, switchClick(rng), 0.06);
    Signal ping(samplesFor(0.5));
    Phase p;
    for (std::size_t i = 0; i < ping.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        ping[i] = static_cast<float>(sineOf(p.tick(3400)) * hit(t, 0.001, 0.12) * 0.15);
    }
    mixInto(s, ping, 0.16);
    return reverb(s, {0.3, 0.5, 0.1, 0.1});
}

Signal slip(Rng& rng)
{
    // A cartoon slip: a squeak sliding up, a fall whistle down and a bump.
    Signal s(samplesFor(1.3));
    Phase p;
    const Envelope level{{0, 0}, {0.01, 0.8}, {0.25, 0.7}, {0.85, 0.6}, {0.9, 0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = t < 0.25 ? 700 + 1900 * t / 0.25 : 2600 * std::pow(0.25, (t - 0.25) / 0.65);
        s[i] = static_cast<float>(sineOf(p.tick(f * (1 + 0.01 * std::sin(t * 2 * kPi * 12)))) * level.at(t));
    }
    const double freqs[] = {75, 160, 330};
    const double taus[] = {0.12, 0.06, 0.03};
    mixInto(s, modalHit(freqs, taus, 3, 0.4, 0.3, rng), 0.9, 2.5);
    return reverb(s, {0.4, 0.5, 0.15, 0.3});
}

} // namespace clipgen
