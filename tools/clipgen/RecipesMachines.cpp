// Engines: a car motor starting and revving, and a motorcycle.

#include "tools/clipgen/Recipes.h"
#include "tools/clipgen/Reverb.h"

#include <cmath>
#include <vector>

namespace clipgen {

namespace {

struct EngineSpec {
    double seconds;
    Envelope rpm; // crankshaft revolutions per minute over time
    Envelope level{{0, 1}};
    // Firing points within one four-stroke cycle (two revolutions), as
    // fractions of the cycle.
    std::vector<double> firing;
    double exhaustHz = 120; // main resonance of the exhaust
    double roughness = 0.2; // random variation of each firing
};

// Each firing knocks the exhaust's resonances; the pulse rate follows the rpm.
Signal combustion(const EngineSpec& spec, Rng& rng)
{
    Signal s(samplesFor(spec.seconds));
    Biquad pipe = Biquad::bandpass(spec.exhaustHz, 3.0);
    Biquad body = Biquad::bandpass(spec.exhaustHz * 3.3, 2.0);
    Biquad rasp = Biquad::bandpass(1800, 0.8);
    Biquad smooth = Biquad::lowpass(3500, 0.7);
    double cycle = 0;
    std::size_t next = 0;
    double pulse = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double rpm = spec.rpm.at(t);
        cycle += rpm / 60.0 / 2.0 / kRate;
        if (cycle >= 1.0) {
            cycle -= 1.0;
            next = 0;
        }
        double kick = 0;
        if (next < spec.firing.size() && cycle >= spec.firing[next]) {
            kick = rpm > 1 ? 1.0 - spec.roughness * rng.uniform() : 0.0;
            pulse = kick;
            ++next;
        }
        pulse *= 0.995;
        const float n = static_cast<float>(rng.bipolar());
        const double x = pipe.process(static_cast<float>(kick * 40)) + 0.5 * body.process(static_cast<float>(kick * 20))
                         + rasp.process(n) * pulse * 0.6;
        s[i] = smooth.process(static_cast<float>(std::tanh(x) * spec.level.at(t)));
    }
    return s;
}

} // namespace

Signal engine(Rng& rng)
{
    // The starter cranks, the engine catches, idles, revs twice and settles.
    const double crank = 1.1;
    Signal s(samplesFor(crank));
    Phase whine, compress;
    Biquad gear = Biquad::bandpass(900, 4.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double c = 0.5 + 0.5 * sineOf(compress.tick(9.0));
        const double w = sineOf(whine.tick(320 + 60 * c)) * 0.3;
        const double grind = gear.process(static_cast<float>(rng.bipolar())) * 0.5;
        s[i] = static_cast<float>((w + grind) * (0.4 + 0.6 * c * c) * std::min(1.0, t / 0.05));
    }
    fadeEnds(s, 0.0, 0.15);
    EngineSpec e;
    e.seconds = 6.6;
    e.rpm = Envelope{{0, 400},    {0.25, 1500}, {0.8, 850}, {2.0, 850}, {2.5, 3200}, {3.1, 1200},
                     {3.6, 4200}, {4.4, 1300},  {5.2, 900}, {6.0, 850}, {6.6, 250}};
    // Switched off at the end: it slows and shudders to a stop.
    e.level = Envelope{{0, 0.4}, {0.2, 1.0}, {6.0, 0.9}, {6.6, 0.0}};
    e.firing = {0.0, 0.25, 0.5, 0.75};
    e.exhaustHz = 110;
    mixInto(s, combustion(e, rng), crank - 0.05);
    return reverb(s, {0.4, 0.5, 0.12, 0.3});
}

Signal motorcycle(Rng& rng)
{
    // A V-twin's uneven beat at idle, two blips of the throttle, then it
    // pulls away through three gears and into the distance.
    EngineSpec e;
    e.seconds = 7.5;
    e.rpm = Envelope{{0, 1000},   {1.0, 1000}, {1.25, 4000}, {1.7, 1100}, {2.0, 1100},  {2.25, 4800}, {2.8, 1100},
                     {3.2, 1400}, {4.0, 6500}, {4.15, 4200}, {5.0, 7200}, {5.15, 4800}, {6.4, 7800},  {7.5, 8000}};
    e.level = Envelope{{0, 0.8}, {3.2, 0.9}, {4.5, 1.0}, {6.0, 0.5}, {7.5, 0.0}};
    e.firing = {0.0, 315.0 / 720.0};
    e.exhaustHz = 95;
    e.roughness = 0.35;
    Signal s = combustion(e, rng);
    return reverb(s, {0.6, 0.4, 0.2, 0.6});
}

} // namespace clipgen
