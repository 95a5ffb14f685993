// Crowds: applause, cheering, group laughter and a disappointed "aww".

#include "tools/clipgen/Phrases.h"
#include "tools/clipgen/Recipes.h"
#include "tools/clipgen/Reverb.h"
#include "tools/clipgen/Voice.h"

namespace clipgen {

namespace {

// A room of people laughing, each with their own voice and rhythm.
Signal groupLaugh(double seconds, int people, double loudStart, Rng& rng)
{
    Signal out = silence(seconds);
    for (int p = 0; p < people; ++p) {
        const bool woman = rng.uniform() < 0.5;
        LaughSpec l;
        l.syllables = 5 + rng.below(8);
        l.rate = rng.range(4.0, 6.5);
        l.pitch = woman ? rng.range(280, 400) : rng.range(150, 230);
        // The closing pitch is a fraction of the person's own opening pitch, so the laugh falls:
        // 300 ends between 195 and 255.
        l.pitchEnd = l.pitch * rng.range(0.65, 0.85);
        l.scale = woman ? rng.range(1.12, 1.22) : rng.range(0.95, 1.05);
        l.vowel = rng.uniform() < 0.7 ? 'a' : 'e';
        l.inhale = rng.uniform() < 0.4 ? 0.3 : 0.0;
        // Person 0 starts at once, so the clip does not wait on a random entry. The others join
        // within loudStart seconds: 0.35 gives a sudden burst, 0.6 a looser gathering.
        const double start = p == 0 ? 0.0 : rng.range(0.0, loudStart);
        mixInto(out, laugh(l, rng), start, rng.range(0.5, 1.0));
    }
    return reverb(out, {0.6, 0.4, 0.25, 0.5});
}

} // namespace

Signal cheersAndScreams(Rng& rng)
{
    Signal s = crowdCheer(6.0, 18, 6, rng);
    mixInto(s, applause({6.0, 30, 5.0, 0.3, 0.75}, rng), 0.1, 0.5);
    return s;
}

Signal cheeringApplause(Rng& rng)
{
    Signal s = applause({7.0, 60, 4.8, 0.5, 0.7}, rng);
    mixInto(s, crowdCheer(5.0, 12, 2, rng), 0.2, 0.35);
    return s;
}

Signal slightApplause(Rng& rng) { return applause({4.0, 7, 3.5, 0.6, 0.6}, rng); }

Signal littleLaughter(Rng& rng) { return groupLaugh(3.5, 6, 0.6, rng); }

Signal burstOfLaughter(Rng& rng)
{
    // A whole audience bursting out at once, then dying away.
    Signal s = groupLaugh(6.0, 26, 0.35, rng);
    mixInto(s, applause({5.0, 14, 4.5, 0.8, 0.5}, rng), 0.8, 0.3);
    return s;
}

Signal disappointedCrowd(Rng& rng)
{
    // "Aww": many voices falling in pitch on an "a" closing to "o".
    Signal out = silence(2.8);
    // A voice enters by 0.25 s and lasts at most 2.5 s, so the latest ends by 2.75 s, inside the
    // 2.8 s laid down above.
    for (int k = 0; k < 16; ++k) {
        const bool woman = rng.uniform() < 0.5;
        VoiceSpec v;
        v.seconds = rng.range(1.8, 2.5);
        const double f = woman ? rng.range(260, 340) : rng.range(130, 190);
        // With f at 200 the voice starts at 220, lifts to 240 after a quarter second and sinks to
        // 140 at its end.
        v.pitch = Envelope{{0, f * 1.1}, {0.25, f * 1.2}, {v.seconds, f * 0.7}};
        // v.seconds is at least 1.8, which puts the third point at 1.08 s or later and keeps the
        // points in time order.
        v.loud = Envelope{{0, 0}, {0.2, 1.0}, {v.seconds * 0.6, 0.7}, {v.seconds, 0}};
        v.breath = Envelope{{0, 0.3}, {v.seconds, 0}};
        v.vowels = {{0, 'a'}, {v.seconds * 0.5, 'a'}, {v.seconds, 'o'}};
        v.formantScale = woman ? 1.17 : 1.0;
        v.vibratoDepth = 0.01;
        mixInto(out, voice(v, rng), rng.range(0.0, 0.25), rng.range(0.6, 1.0));
    }
    return reverb(out, {0.6, 0.4, 0.25, 0.5});
}

} // namespace clipgen
