// Single voices: villain and silly laughs, baby sounds and crying.

#include "tools/clipgen/Phrases.h"
#include "tools/clipgen/Recipes.h"
#include "tools/clipgen/Reverb.h"
#include "tools/clipgen/Voice.h"

namespace clipgen {

Signal evilLaugh(Rng& rng)
{
    // A deep, slow "mwa-ha-ha-ha-haaa" in a stone hall.
    Signal s = silence(0.1);
    VoiceSpec intro;
    intro.seconds = 0.6;
    intro.pitch = Envelope{{0, 95}, {0.5, 120}};
    intro.loud = Envelope{{0, 0}, {0.08, 0.8}, {0.5, 1.0}, {0.6, 0}};
    intro.vowels = {{0, 'm'}, {0.18, 'u'}, {0.3, 'a'}};
    intro.roughness = 0.3;
    mixInto(s, voice(intro, rng), 0.05);
    // The initialiser is positional, so it depends on the field order of LaughSpec: seven
    // syllables at 3.6 a second, falling from 125 to 88 Hz.
    LaughSpec l{7, 3.6, 125, 88, 0.95, 'a', 0.4, 0.6, 0.0, 0.35};
    mixInto(s, laugh(l, rng), 0.7);
    VoiceSpec end;
    end.seconds = 1.3;
    end.pitch = Envelope{{0, 140}, {0.3, 150}, {1.3, 80}};
    end.loud = Envelope{{0, 0}, {0.05, 1.0}, {0.9, 0.7}, {1.3, 0}};
    end.breath = Envelope{{0, 0.4}, {1.0, 0.2}, {1.3, 0}};
    end.vowels = {{0, 'a'}};
    end.roughness = 0.35;
    end.vibratoDepth = 0.02;
    // The last "haaa" starts when the seven syllables are through: 0.7 + 7 / 3.6 is about 2.64 s.
    // Changing the count or rate in the laugh above means changing it here too.
    mixInto(s, voice(end, rng), 0.7 + 7 / 3.6);
    return reverb(s, {0.9, 0.3, 0.35, 1.2});
}

Signal sinisterLaugh(Rng& rng)
{
    // A sly, breathy "heh-heh-heh" through the nose.
    Signal s = silence(0.05);
    LaughSpec a{5, 5.5, 140, 120, 1.0, 'e', 0.6, 0.35, 0.0, 0.3};
    mixInto(s, laugh(a, rng), 0.05);
    // The first run ends near 0.05 + 5 / 5.5 = 0.96 s, which leaves a short pause before this one
    // at 1.3 s.
    LaughSpec b{7, 6.0, 150, 110, 1.0, 'e', 0.6, 0.4, 0.25, 0.3};
    mixInto(s, laugh(b, rng), 1.3);
    return reverb(s, {0.5, 0.5, 0.15, 0.5});
}

Signal giggle(Rng& rng)
{
    // A silly, high "hee-hee-hee" with a snort of breath.
    Signal s = silence(0.05);
    LaughSpec a{9, 8.0, 420, 360, 1.15, 'i', 0.45, 0.45, 0.25, 0.15};
    mixInto(s, laugh(a, rng), 0.02);
    LaughSpec b{6, 7.0, 400, 300, 1.15, 'e', 0.5, 0.5, 0.0, 0.15};
    mixInto(s, laugh(b, rng), 1.7);
    return s;
}

Signal babyLaughing(Rng& rng)
{
    Signal s = silence(0.05);
    double t = 0.02;
    for (int k = 0; k < 3; ++k) {
        // Each burst is one syllable longer than the last and starts 40 Hz higher, at 480, 520 and
        // 560 Hz, yet all fall to 380.
        LaughSpec l{5 + k, 6.5, 480.0 + 40.0 * k, 380, 1.55, 'a', 0.5, 0.5, 0.35, 0.2};
        mixInto(s, laugh(l, rng), t);
        // Moves past the syllables just laughed plus half a second for breath, so the second burst
        // starts at about 1.29 s. The count must match the one in the LaughSpec.
        t += (5 + k) / 6.5 + 0.5;
    }
    return reverb(s, {0.4, 0.5, 0.12, 0.3});
}

Signal happyBaby(Rng& rng)
{
    // Excited squeals and coos that swoop up and down.
    Signal s = silence(0.05);
    double t = 0.05;
    for (int k = 0; k < 6; ++k) {
        VoiceSpec v;
        v.seconds = rng.range(0.35, 0.7);
        const double f = rng.range(420, 650);
        // Times scale with the length of the call, so even the shortest keeps its whole swoop: up
        // by 30 to 70 %, then down to just under the starting pitch.
        v.pitch = Envelope{{0, f}, {v.seconds * 0.5, f * rng.range(1.3, 1.7)}, {v.seconds, f * 0.9}};
        v.loud = Envelope{{0, 0}, {0.05, 1.0}, {v.seconds * 0.8, 0.8}, {v.seconds, 0}};
        v.breath = Envelope{{0, 0.3}, {v.seconds, 0}};
        v.vowels = {{0, k % 2 ? 'y' : 'a'}, {v.seconds, 'i'}};
        v.formantScale = 1.55;
        v.roughness = 0.15;
        v.vibratoDepth = 0.02;
        mixInto(s, voice(v, rng), t);
        // The gap is added after the full length, so calls do not overlap, and the closing laugh
        // also follows a pause.
        t += v.seconds + rng.range(0.08, 0.25);
    }
    LaughSpec l{6, 7.0, 500, 420, 1.55, 'a', 0.5, 0.5, 0.3, 0.2};
    mixInto(s, laugh(l, rng), t);
    return reverb(s, {0.4, 0.5, 0.12, 0.3});
}

Signal boyCrying(Rng& rng)
{
    CrySpec c{5.5, 330, 1.3, 1.3, 0.55, 0.0, 0.3, 'a'};
    return reverb(cry(c, rng), {0.4, 0.5, 0.12, 0.3});
}

Signal girlCrying(Rng& rng)
{
    // The reverb matches boyCrying, so the difference between the two children lies entirely in
    // the CrySpec.
    CrySpec c{5.5, 400, 1.38, 1.1, 0.5, 7.0, 0.2, 'e'};
    return reverb(cry(c, rng), {0.4, 0.5, 0.12, 0.3});
}

Signal womanCrying(Rng& rng)
{
    // Sobbing "hu-hu-hu" more than wailing.
    CrySpec c{6.5, 290, 1.17, 1.4, 0.7, 5.0, 0.25, 'u'};
    return reverb(cry(c, rng), {0.5, 0.5, 0.15, 0.4});
}

Signal babyCrying(Rng& rng)
{
    // A newborn's "wah, wah": high, rough, with pitch breaks.
    CrySpec c{6.0, 460, 1.6, 0.9, 0.35, 0.0, 0.45, 'a'};
    return reverb(cry(c, rng), {0.35, 0.5, 0.1, 0.3});
}

} // namespace clipgen
