// Bodily sounds: kisses, burp, snoring, coughing, shivering, brushing teeth,
// punches and a whip.

#include "tools/clipgen/Phrases.h"
#include "tools/clipgen/Recipes.h"
#include "tools/clipgen/Reverb.h"
#include "tools/clipgen/Voice.h"

#include <cmath>

namespace clipgen {

namespace {

// "mwah" after a smack: a hum opening through "u" into "a".
Signal mwah(double pitch, double scale, double seconds, Rng& rng)
{
    VoiceSpec v;
    v.seconds = seconds;
    v.pitch = Envelope{{0, pitch * 0.9}, {seconds * 0.4, pitch * 1.15}, {seconds, pitch * 0.85}};
    v.loud = Envelope{{0, 0}, {0.03, 0.6}, {0.08, 1.0}, {seconds * 0.7, 0.7}, {seconds, 0}};
    v.breath = Envelope{{0, 0.2}, {seconds, 0}};
    v.vowels = {{0, 'm'}, {0.06, 'u'}, {0.14, 'a'}};
    v.formantScale = scale;
    return voice(v, rng);
}

// Air blown over the palm after a kiss.
Signal blow(double seconds, Rng& rng)
{
    Signal s = noise(seconds, rng);
    Biquad band = Biquad::bandpass(1200, 0.8);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] = band.process(s[i]) * static_cast<float>(std::sin(kPi * t / seconds));
    }
    return s;
}

// A kiss blown from the hand: smack, "mwah" and the air sent after it.
Signal blownKiss(double brightness, double pitch, double scale, double mwahSeconds, double air, Rng& rng)
{
    Signal s = silence(0.05);
    mixInto(s, kissSmack(rng, brightness), 0.05);
    mixInto(s, mwah(pitch, scale, mwahSeconds, rng), 0.11, 0.9);
    mixInto(s, blow(0.35, rng), 0.08 + mwahSeconds, air);
    return reverb(s, {0.3, 0.5, 0.08, 0.25});
}

} // namespace

Signal kissMwah(Rng& rng)
{
    // "mua, mua, da!" in a sweet voice.
    Signal s = silence(0.05);
    mixInto(s, kissSmack(rng, 1.1), 0.03, 0.9);
    mixInto(s, mwah(330, 1.2, 0.3, rng), 0.09, 1.0);
    mixInto(s, kissSmack(rng, 1.15), 0.45, 0.9);
    mixInto(s, mwah(360, 1.2, 0.3, rng), 0.51, 1.0);
    VoiceSpec da;
    da.seconds = 0.35;
    da.pitch = Envelope{{0, 420}, {0.35, 300}};
    da.loud = Envelope{{0, 0}, {0.02, 1.0}, {0.25, 0.7}, {0.35, 0}};
    da.vowels = {{0, 'a'}};
    da.formantScale = 1.2;
    mixInto(s, voice(da, rng), 0.92, 1.0);
    return reverb(s, {0.3, 0.5, 0.08, 0.25});
}

Signal manBlowsKiss(Rng& rng) { return blownKiss(0.85, 125, 1.0, 0.45, 0.25, rng); }

Signal womanBlowsKiss(Rng& rng) { return blownKiss(1.15, 300, 1.18, 0.5, 0.2, rng); }

Signal kiss(Rng& rng)
{
    // Two quick smacks close to the microphone and a pleased "mm".
    Signal s = silence(0.05);
    mixInto(s, kissSmack(rng, 1.0), 0.03);
    mixInto(s, kissSmack(rng, 1.1), 0.3, 0.8);
    VoiceSpec mm;
    mm.seconds = 0.45;
    mm.pitch = Envelope{{0, 260}, {0.2, 300}, {0.45, 240}};
    mm.loud = Envelope{{0, 0}, {0.08, 1.0}, {0.3, 0.8}, {0.45, 0}};
    mm.vowels = {{0, 'm'}};
    mm.formantScale = 1.18;
    mixInto(s, voice(mm, rng), 0.43, 0.8);
    return reverb(s, {0.2, 0.6, 0.05, 0.2});
}

Signal burp(Rng& rng)
{
    // Very low, creaky voice with an irregular period.
    VoiceSpec v;
    v.seconds = 1.1;
    v.pitch = Envelope{{0, 70}, {0.2, 85}, {0.8, 75}, {1.1, 55}};
    v.loud = Envelope{{0, 0}, {0.04, 1.0}, {0.7, 0.8}, {1.1, 0}};
    v.breath = Envelope{{0, 0.3}, {0.9, 0.1}, {1.1, 0}};
    v.vowels = {{0, 'a'}, {0.4, 'o'}, {1.0, 'u'}};
    v.formantScale = 0.95;
    v.roughness = 0.7;
    v.jitter = 0.08;
    return reverb(voice(v, rng), {0.3, 0.5, 0.1, 0.3});
}

Signal snore(Rng& rng)
{
    // Each breath in rattles the soft palate about 30 times a second; the
    // breath out is a soft whistle of air.
    Signal s = silence(0.1);
    double t = 0.1;
    for (int k = 0; k < 3; ++k) {
        const double in = 1.3;
        Signal rattle = noise(in, rng);
        Biquad body = Biquad::lowpass(450, 1.2);
        Phase flap;
        for (std::size_t i = 0; i < rattle.size(); ++i) {
            const double u = static_cast<double>(i) / kRate;
            const double pulse = std::pow(0.5 + 0.5 * sineOf(flap.tick(28 + 6 * u)), 6.0);
            const double env = std::sin(kPi * u / in);
            rattle[i] = body.process(rattle[i]) * static_cast<float>((0.2 + 2.5 * pulse) * env);
        }
        mixInto(s, rattle, t);
        VoiceSpec out;
        out.seconds = 1.0;
        out.pitch = Envelope{{0, 90}};
        out.loud = Envelope{{0, 0}, {0.3, 0.05}, {1.0, 0}};
        out.breath = Envelope{{0, 0}, {0.25, 0.6}, {1.0, 0}};
        out.vowels = {{0, 'u'}};
        mixInto(s, voice(out, rng), t + in + 0.05, 0.5);
        t += in + 1.3;
    }
    return s;
}

Signal cough(Rng& rng)
{
    // Three coughs: a burst of rough air shaped by the throat, a little voice.
    Signal s = silence(0.05);
    double t = 0.05;
    for (int k = 0; k < 3; ++k) {
        VoiceSpec v;
        v.seconds = 0.32;
        v.pitch = Envelope{{0, 190}, {0.3, 140}};
        v.loud = Envelope{{0, 0}, {0.01, 0.7}, {0.08, 0.3}, {0.3, 0}};
        v.breath = Envelope{{0, 0}, {0.006, 2.5}, {0.06, 1.0}, {0.3, 0}};
        v.vowels = {{0, 'a'}, {0.15, 'o'}};
        v.roughness = 0.8;
        mixInto(s, voice(v, rng), t, 1.0 - 0.15 * k);
        t += k == 1 ? 0.55 : 0.38;
    }
    return reverb(s, {0.4, 0.5, 0.15, 0.4});
}

Signal tremble(Rng& rng)
{
    // Shivering "brrr": a voice shaken a dozen times a second over chattering teeth.
    VoiceSpec v;
    v.seconds = 2.4;
    v.pitch = Envelope{{0, 160}, {2.4, 140}};
    v.loud = Envelope{{0, 0}, {0.1, 1.0}, {2.0, 0.8}, {2.4, 0}};
    v.breath = Envelope{{0, 0.35}, {2.2, 0.3}, {2.4, 0}};
    v.vowels = {{0, 'u'}, {1.2, 'o'}, {2.4, 'u'}};
    v.vibratoHz = 11;
    v.vibratoDepth = 0.08;
    Signal s = voice(v, rng);
    Phase shake;
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] *= static_cast<float>(0.35 + 0.65 * std::fabs(sineOf(shake.tick(6.0))));
    // Teeth chatter: small hard clicks.
    Biquad teeth = Biquad::bandpass(3200, 3.0);
    Signal clicks = silence(2.4);
    for (double t = 0.05; t < 2.3; t += rng.range(0.06, 0.09)) {
        const std::size_t at = samplesFor(t);
        for (std::size_t i = 0; i < 30 && at + i < clicks.size(); ++i)
            clicks[at + i] = static_cast<float>(rng.bipolar() * decay(i / double(kRate), 0.0015));
    }
    filterInPlace(clicks, teeth);
    mixInto(s, clicks, 0.0, 1.2);
    return s;
}

Signal brushTeeth(Rng& rng)
{
    // Strokes back and forth: bristle scratch whose brightness follows the stroke.
    const double seconds = 3.6;
    Signal s = noise(seconds, rng);
    Biquad scratch = Biquad::bandpass(4000, 1.0);
    Biquad wet = Biquad::bandpass(1400, 2.0);
    Phase stroke;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double u = static_cast<double>(i) / kRate;
        const double rate = 4.2 + 0.4 * std::sin(u * 1.7);
        const double ph = stroke.tick(rate);
        const double speed = std::fabs(std::sin(2 * kPi * ph));
        if (i % 32 == 0)
            scratch.setBandpass(2500 + 3500 * speed, 1.0);
        const float n = s[i];
        s[i] = static_cast<float>((scratch.process(n) + 0.4 * wet.process(n)) * (0.1 + speed));
    }
    return s;
}

Signal punches(Rng& rng)
{
    // Three blows: a low body thud, a slap of skin and a whoosh before each.
    Signal s = silence(0.05);
    const double at[] = {0.3, 0.85, 1.55};
    for (double t : at) {
        Signal whoosh = noise(0.18, rng);
        Biquad swing = Biquad::bandpass(600, 1.0);
        for (std::size_t i = 0; i < whoosh.size(); ++i) {
            const double u = static_cast<double>(i) / whoosh.size();
            if (i % 32 == 0)
                swing.setBandpass(400 + 1800 * u, 1.2);
            whoosh[i] = swing.process(whoosh[i]) * static_cast<float>(u * u * 0.4);
        }
        mixInto(s, whoosh, t - 0.18);
        Signal blow(samplesFor(0.35));
        Phase body;
        Biquad slap = Biquad::bandpass(1800, 0.9);
        for (std::size_t i = 0; i < blow.size(); ++i) {
            const double u = static_cast<double>(i) / kRate;
            const double thud = sineOf(body.tick(65 + 90 * decay(u, 0.02))) * hit(u, 0.0008, 0.07);
            const double skin = slap.process(static_cast<float>(rng.bipolar())) * hit(u, 0.0003, 0.012);
            blow[i] = static_cast<float>(thud + 1.5 * skin);
        }
        mixInto(s, blow, t);
    }
    return reverb(s, {0.4, 0.5, 0.15, 0.4});
}

Signal whipCrack(Rng& rng)
{
    // The lash swishes through the air faster and faster, then breaks the
    // sound barrier with a sharp crack.
    Signal s = silence(0.05);
    const double swish = 0.5;
    Signal air = noise(swish, rng);
    Biquad band = Biquad::bandpass(500, 2.0);
    for (std::size_t i = 0; i < air.size(); ++i) {
        const double u = static_cast<double>(i) / air.size();
        if (i % 32 == 0)
            band.setBandpass(300 + 3500 * u * u, 2.0);
        air[i] = band.process(air[i]) * static_cast<float>(u * u * u);
    }
    mixInto(s, air, 0.05, 0.6);
    Signal crack(samplesFor(0.2));
    Biquad bright = Biquad::highpass(1500, 0.7);
    for (std::size_t i = 0; i < crack.size(); ++i) {
        const double u = static_cast<double>(i) / kRate;
        crack[i] = bright.process(static_cast<float>(rng.bipolar())) * static_cast<float>(hit(u, 0.0002, 0.005) * 3.0);
    }
    mixInto(s, crack, 0.05 + swish);
    return reverb(s, {0.6, 0.3, 0.25, 0.5});
}

} // namespace clipgen
