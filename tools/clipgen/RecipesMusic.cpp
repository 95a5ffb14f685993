// Jingles and cartoon effects: fanfares, short tunes, a tense mood, drums,
// "game over", a sad trombone, a spring boing and a clown horn.

#include "tools/clipgen/Instruments.h"
#include "tools/clipgen/Recipes.h"
#include "tools/clipgen/Reverb.h"

#include <cmath>

namespace clipgen {

namespace {

// A snare roll that grows from soft to loud over `seconds`.
Signal snareRoll(double seconds, Rng& rng)
{
    Signal s = silence(seconds);
    // One snare hit is rendered and reused for the whole roll; only its gain changes from stroke
    // to stroke.
    const Signal hitSound = snare(rng);
    for (double t = 0; t < seconds; t += 1.0 / 24) {
        // The ramp starts at 0.2 so the first stroke is already audible. Halfway through it is
        // 0.6, which gives a gain between 0.29 and 0.36 after the random factor.
        const double grow = 0.2 + 0.8 * t / seconds;
        mixInto(s, hitSound, t, 0.6 * grow * rng.range(0.8, 1.0));
    }
    return s;
}

Instrument brassVoice()
{
    return [](double f, double d) { return brass(f, d); };
}

} // namespace

Signal comeToStage(Rng& rng)
{
    // Drum roll, cymbal crash and a brass "ta-da!" on a timpani hit.
    Signal s = snareRoll(1.6, rng);
    const double bpm = 120;
    Signal chord = silence(0.1);
    // At 120 bpm a beat lasts 0.5 s, so the long chord on beat 0.5 sounds 0.25 s into this signal.
    // Mixed in at 1.6, as the roll ends, it lands at 1.85, the time given to the crash and timpani
    // below. Changing the tempo or the roll length means moving those too.
    playNotes(
        chord, brassVoice(),
        {{0, 0.3, 60}, {0, 0.3, 64}, {0, 0.3, 67}, {0.5, 3.5, 60}, {0.5, 3.5, 64}, {0.5, 3.5, 67}, {0.5, 3.5, 72}}, bpm,
        0.25);
    mixInto(s, chord, 1.6);
    mixInto(s, crash(rng, 2.6), 1.85, 0.25);
    mixInto(s, timpani(midiHz(36), 2.0, rng), 1.85, 0.9);
    return reverb(s, {0.8, 0.4, 0.25, 1.0});
}

Signal prelude(Rng& rng)
{
    // A fanfare: triplet pick-up, a rising call, a held chord over strings.
    const double bpm = 100;
    Signal s = silence(0.05);
    playNotes(s, brassVoice(),
              {{0, 0.3, 67},
               {0.33, 0.3, 67},
               {0.67, 0.3, 67},
               {1, 1, 72},
               {2, 0.5, 71},
               {2.5, 0.5, 72},
               {3, 3, 76},
               {3, 3, 72},
               {3, 3, 67}},
              bpm, 0.3, 0.05);
    // Both string pairs stop on beat 6, together with the held brass chord: 1 + 5 and 3 + 3.
    playNotes(
        s, [](double f, double d) { return strings(f, d); }, {{1, 5, 48}, {1, 5, 55}, {3, 3, 60}, {3, 3, 64}}, bpm,
        0.25, 0.05);
    // A beat is 0.6 s at 100 bpm, written out by hand here and for the crash. Beats 1 and 3 fall
    // at 0.65 s and 1.85 s, under the first long brass note and the held chord.
    for (double b : {1.0, 3.0})
        mixInto(s, timpani(midiHz(36), 1.5, rng), 0.05 + b * 0.6, 0.8);
    mixInto(s, crash(rng, 2.0), 0.05 + 3 * 0.6, 0.15);
    return reverb(s, {0.8, 0.4, 0.25, 1.0});
}

Signal cheerfulMusic(Rng& rng)
{
    // Four bars of a bouncy major-key tune with bass and drums.
    const double bpm = 132;
    Signal s = silence(0.05);
    const std::vector<Note> tune{{0, 0.5, 72},   {0.5, 0.5, 74},  {1, 0.5, 76},  {1.5, 0.5, 72},  {2, 1, 79},
                                 {3, 0.5, 76},   {3.5, 0.5, 77},  {4, 0.5, 79},  {4.5, 0.5, 81},  {5, 0.5, 79},
                                 {5.5, 0.5, 77}, {6, 1, 76},      {7, 1, 72},    {8, 0.5, 74},    {8.5, 0.5, 76},
                                 {9, 0.5, 77},   {9.5, 0.5, 74},  {10, 1, 79},   {11, 0.5, 77},   {11.5, 0.5, 76},
                                 {12, 0.5, 74},  {12.5, 0.5, 76}, {13, 0.5, 74}, {13.5, 0.5, 71}, {14, 2, 72}};
    playNotes(
        s, [](double f, double d) { return organ(f, d); }, tune, bpm, 0.35, 0.05);
    // The bell doubles the organ tune an octave higher, very quietly, and rings 0.3 s past each
    // written note.
    playNotes(
        s, [&](double f, double d) { return bell(f * 2, d + 0.3); }, tune, bpm, 0.08, 0.05);
    std::vector<Note> line;
    const double roots[] = {48, 53, 55, 48};
    for (int bar = 0; bar < 4; ++bar)
        for (int b = 0; b < 4; ++b)
            line.push_back({bar * 4.0 + b, 0.9, roots[bar] + (b % 2 ? 7 : 0)});
    playNotes(
        s, [](double f, double d) { return bass(f, d); }, line, bpm, 0.5, 0.05);
    std::vector<double> kicks, snares, hats;
    for (int b = 0; b < 16; ++b) {
        (b % 2 ? snares : kicks).push_back(b);
        hats.push_back(b + 0.5);
    }
    playHits(s, kick(), kicks, bpm, 0.6, 0.05);
    playHits(s, snare(rng), snares, bpm, 0.3, 0.05);
    playHits(s, hat(rng), hats, bpm, 0.2, 0.05);
    return reverb(s, {0.5, 0.5, 0.15, 0.6});
}

Signal humour(Rng& rng)
{
    // Oom-pah bass and a plucked, tiptoeing tune, ending on a slide whistle.
    const double bpm = 150;
    Signal s = silence(0.05);
    std::vector<Note> oompah;
    const double roots[] = {41, 36, 41, 36};
    // The bar goes root, chord, fifth, chord. Adding 16 semitones means an octave plus a major
    // third, so root 41 gives 41, 57, 48, 57.
    for (int bar = 0; bar < 4; ++bar) {
        oompah.push_back({bar * 4.0, 0.4, roots[bar]});
        oompah.push_back({bar * 4.0 + 1, 0.3, roots[bar] + 16});
        oompah.push_back({bar * 4.0 + 2, 0.4, roots[bar] + 7});
        oompah.push_back({bar * 4.0 + 3, 0.3, roots[bar] + 16});
    }
    playNotes(s, brassVoice(), oompah, bpm, 0.3, 0.05);
    const std::vector<Note> tune{{0, 0.5, 72},  {0.5, 0.5, 73},  {1, 0.5, 74}, {2, 0.5, 77},  {3, 0.5, 74},
                                 {4, 0.5, 76},  {4.5, 0.5, 72},  {5, 1, 67},   {6, 0.5, 69},  {7, 0.5, 70},
                                 {8, 0.5, 72},  {8.5, 0.5, 73},  {9, 0.5, 74}, {10, 0.5, 81}, {11, 0.5, 77},
                                 {12, 0.5, 76}, {12.5, 0.5, 74}, {13, 0.5, 72}};
    // The generator is captured by reference because pluck draws from it for each note.
    playNotes(
        s, [&](double f, double d) { return pluck(f, d + 0.4, rng); }, tune, bpm, 0.45, 0.05);
    // Slide whistle up at the end.
    const double start = 0.05 + 14 * 60.0 / bpm;
    Signal whistle(samplesFor(0.6));
    Phase p;
    for (std::size_t i = 0; i < whistle.size(); ++i) {
        const double u = static_cast<double>(i) / whistle.size();
        // As u goes from 0 to 1 the pitch climbs two octaves at an even musical rate: 600, then
        // 1200 halfway, then 2400. The half sine in the level below brings both ends to silence,
        // so no extra fade is needed.
        const double f = 600 * std::pow(4.0, u);
        whistle[i] = static_cast<float>(sineOf(p.tick(f * (1 + 0.01 * std::sin(u * 60)))) * std::sin(kPi * u) * 0.4);
    }
    mixInto(s, whistle, start);
    return reverb(s, {0.4, 0.5, 0.15, 0.5});
}

Signal nervousMood(Rng& rng)
{
    // Low strings pacing a semitone, a heartbeat and a thin high note, growing.
    const double bpm = 120;
    const double beats = 16;
    Signal s = silence(0.05);
    std::vector<Note> ostinato;
    for (int b = 0; b < 16; ++b)
        for (const double octave : {0.0, 12.0})
            ostinato.push_back({b * 1.0, 0.45, (b % 2 ? 41.0 : 40.0) + octave, 0.5 + 0.5 * b / beats});
    playNotes(
        s, [](double f, double d) { return strings(f, d); }, ostinato, bpm, 0.6, 0.05);
    // From beat 8 the two high notes overlap a semitone apart, and the clash holds until both end
    // on beat 16.
    playNotes(
        s, [](double f, double d) { return strings(f, d); }, {{4, 12, 88, 0.3}, {8, 8, 89, 0.2}}, bpm, 0.12, 0.05);
    std::vector<double> heart;
    // Each heartbeat is a pair of kicks 0.3 of a beat apart, 0.15 s at this tempo, and a new pair
    // starts every second.
    for (int b = 0; b < 16; b += 2) {
        heart.push_back(b);
        heart.push_back(b + 0.3);
    }
    playHits(s, kick(), heart, bpm, 0.7, 0.05);
    mixInto(s, timpani(midiHz(28), 2.0, rng), 0.05 + 15.5 * 0.5, 0.8);
    return reverb(s, {0.8, 0.5, 0.25, 1.0});
}

// The generator is left unnamed because nothing here draws from it; the parameter keeps the same
// signature as the other recipes.
Signal gameOver(Rng&)
{
    // A video game's descending "wah-wah-wah" and a falling arpeggio.
    const double bpm = 140;
    Signal s = silence(0.05);
    playNotes(
        s, [](double f, double d) { return chip(f, d, 0.25); },
        {{0, 0.9, 67}, {1, 0.9, 66}, {2, 0.9, 65}, {3, 2.5, 64}}, bpm, 0.5, 0.05);
    // The arpeggio starts on beat 5.5, just as the last "wah" ends (3 + 2.5) and the bass below
    // moves to its final note.
    playNotes(
        s, [](double f, double d) { return chip(f, d, 0.5); },
        {{5.5, 0.25, 64}, {5.75, 0.25, 60}, {6, 0.25, 55}, {6.25, 0.25, 52}, {6.5, 1.5, 48}}, bpm, 0.45, 0.05);
    playNotes(
        s, [](double f, double d) { return chip(f, d, 0.5); }, {{0, 3, 43}, {3, 2.5, 40}, {5.5, 2.5, 36}}, bpm, 0.3,
        0.05);
    return reverb(s, {0.3, 0.5, 0.1, 0.4});
}

Signal magicPocket(Rng&)
{
    // A sparkling glissando out of a magic pocket and a cheerful toy-bell tune.
    Signal s = silence(0.05);
    // Steps of two semitones make a whole-tone run from 72 up to 98. The last bell starts at about
    // 0.5 s, before the tune enters at 0.7; the organ chords use the same 0.7 offset to stay in
    // step with it.
    for (int k = 0; k < 14; ++k)
        mixInto(s, bell(midiHz(72 + k * 2), 0.8), 0.05 + k * 0.035, 0.35);
    const double bpm = 140;
    const std::vector<Note> tune{{0, 0.5, 79}, {0.5, 0.5, 76}, {1, 0.5, 79}, {1.5, 0.5, 84}, {2, 1, 81},
                                 {3, 0.5, 79}, {3.5, 0.5, 77}, {4, 0.5, 76}, {4.5, 0.5, 74}, {5, 1.5, 72}};
    playNotes(
        s, [](double f, double d) { return bell(f, d + 0.6); }, tune, bpm, 0.6, 0.7);
    playNotes(
        s, [](double f, double d) { return organ(f, d); },
        {{0, 2, 60}, {0, 2, 64}, {2, 2, 65}, {2, 2, 69}, {4, 2.5, 67}, {4, 2.5, 64}}, bpm, 0.15, 0.7);
    return reverb(s, {0.6, 0.4, 0.2, 0.8});
}

Signal sadTrombone(Rng&)
{
    // "Wah, wah, wah, waaah": a muted trombone stepping down, the last note wobbling.
    Signal s = silence(0.05);
    const double notes[] = {58, 57, 56, 55};
    double t = 0.05;
    for (int k = 0; k < 4; ++k) {
        const double len = k < 3 ? 0.55 : 1.9;
        const double f0 = midiHz(notes[k]);
        Signal tone(samplesFor(len + 0.1));
        Phase p, wobble;
        Biquad mute = Biquad::lowpass(600);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            const double u = static_cast<double>(i) / kRate;
            // Only the last note wobbles, by up to 2.5 percent six times a second, and the depth
            // grows over 0.4 s so that the note starts steady.
            const double vib = k == 3 ? 0.025 * sineOf(wobble.tick(6.0)) * std::min(1.0, u / 0.4) : 0.0;
            // The note scoops up from 3 percent flat and reaches its pitch after 60 ms.
            const double f = f0 * (1 + vib) * (u < 0.06 ? 0.97 + 0.03 * u / 0.06 : 1.0);
            // The hand opening the mute: the tone brightens after each onset.
            if (i % 32 == 0)
                mute.setLowpass(500 + 1500 * std::min(1.0, u / 0.15) * (u < len ? 1.0 : 0.3), 2.0);
            const double env = std::min(1.0, u / 0.03) * (u < len ? 1.0 : decay(u - len, 0.03));
            tone[i] = mute.process(sawBlep(p.tick(f), f / kRate)) * static_cast<float>(env);
        }
        mixInto(s, tone, t);
        // The extra 0.1 s is the release tail already included in the tone's length, so the next
        // note starts as this one runs out: 0.05, 0.7, 1.35 and 2.0 s.
        t += len + 0.1;
    }
    return reverb(s, {0.5, 0.5, 0.15, 0.5});
}

Signal cartoonBoing(Rng&)
{
    // A spring: a tone with a fast, decaying wobble, rising a little; twice.
    Signal s = silence(0.05);
    for (double at : {0.05, 0.85}) {
        Signal b(samplesFor(0.75));
        Phase p, wob;
        for (std::size_t i = 0; i < b.size(); ++i) {
            const double u = static_cast<double>(i) / kRate;
            // The centre rises from 180 to 300 in the first 0.1 s. The 14 Hz wobble is a share of
            // that centre, up to 35 percent, and dies away while the tone rings.
            const double f = (180 + 120 * std::min(1.0, u / 0.1)) * (1 + 0.35 * sineOf(wob.tick(14.0)) * decay(u, 0.3));
            const double ph = p.tick(f);
            b[i] = static_cast<float>((sineOf(ph) + 0.3 * sineOf(ph * 2)) * hit(u, 0.003, 0.25));
        }
        // The tone is cut at 0.75 s while its decay may still be sounding, so the fade prevents a
        // click.
        fadeEnds(b, 0.0, 0.2);
        mixInto(s, b, at);
    }
    return reverb(s, {0.3, 0.5, 0.1, 0.3});
}

Signal clownHorn(Rng& rng)
{
    // A bulb horn honking twice, then once more, long and squeezed.
    Signal s = silence(0.05);
    const auto honk = [&](double len, double f0) {
        Signal h(samplesFor(len));
        Phase p;
        Biquad reed = Biquad::bandpass(1300, 2.0);
        Biquad bell = Biquad::bandpass(2600, 3.0);
        for (std::size_t i = 0; i < h.size(); ++i) {
            const double u = static_cast<double>(i) / kRate;
            // The pitch sags by 6 percent over the honk, 380 ending near 357, whatever its length.
            // The random factor, redrawn for each sample, roughens the tone.
            const double f = f0 * (1.0 - 0.06 * u / len) * (1 + 0.004 * rng.bipolar());
            const float x = sawBlep(p.tick(f), f / kRate);
            // The second factor closes the honk over its last 50 ms, so a 0.28 s honk is at full
            // level from 0.02 to 0.23 s. A len below 0.07 would never reach full level.
            const double env = std::min(1.0, u / 0.02) * std::min(1.0, (len - u) / 0.05);
            h[i] = static_cast<float>((reed.process(x) * 2.0 + bell.process(x) + 0.1 * x) * env);
        }
        filterInPlace(h, Biquad::lowpass(6000));
        return h;
    };
    mixInto(s, honk(0.28, 380), 0.05);
    mixInto(s, honk(0.28, 380), 0.5);
    mixInto(s, honk(0.7, 350), 1.05);
    return reverb(s, {0.4, 0.5, 0.15, 0.4});
}

Signal drums(Rng& rng)
{
    // A big drum beating a pattern, answered by toms, closing on a crash.
    const double bpm = 112;
    Signal s = silence(0.05);
    // The big drum is rendered once and serves both the pattern and the closing hit on beat 10.
    Signal big = timpani(70, 1.0, rng);
    playHits(s, big, {0, 1, 2, 2.5, 3, 4, 5, 6, 6.5, 7}, bpm, 0.9, 0.05);
    playHits(s, kick(), {0, 2, 4, 6}, bpm, 0.6, 0.05);
    playHits(s, snare(rng), {1, 3, 5, 7}, bpm, 0.4, 0.05);
    // The toms answer in quarter-beat pairs, each pair lower than the last, leaving a short rest
    // before beat 10.
    playHits(s, tom(200), {8, 8.25}, bpm, 0.8, 0.05);
    playHits(s, tom(150), {8.5, 8.75}, bpm, 0.8, 0.05);
    playHits(s, tom(105), {9, 9.25}, bpm, 0.9, 0.05);
    playHits(s, big, {10}, bpm, 1.0, 0.05);
    // This is beat 10 in seconds, about 5.41, so the crash falls on the final big drum hit. It
    // follows bpm, but the 10 must match the beat used above.
    mixInto(s, crash(rng, 2.5), 0.05 + 10 * 60 / bpm, 0.25);
    return reverb(s, {0.8, 0.4, 0.3, 1.0});
}

} // namespace clipgen
