#pragma once

// Sounds that several clips are built from: laughter, crying, a kiss, hand
// claps, applause, a crowd's voices and a gunshot.

#include "tools/clipgen/Dsp.h"

namespace clipgen {

struct LaughSpec {
    int syllables = 6;
    double rate = 5.0;     // syllables per second
    double pitch = 220;    // Hz at the first syllable
    double pitchEnd = 170; // Hz at the last
    double scale = 1.0;    // formant scale (1 man .. 1.5 baby)
    char vowel = 'a';
    double breath = 0.35; // the "h" between the vowels
    double voiced = 0.55; // voiced part of each syllable
    double inhale = 0.0;  // seconds of a gasp after the last syllable
    double roughness = 0.1;
};

// "ha-ha-ha": voiced syllables with breathy onsets, each falling in pitch.
Signal laugh(const LaughSpec& spec, Rng& rng);

struct CrySpec {
    double seconds = 5.0;
    double pitch = 300;   // Hz in the middle of a wail
    double scale = 1.3;   // formant scale
    double wail = 1.2;    // mean seconds per wail
    double gap = 0.5;     // seconds of sobbing between wails
    double sobRate = 0.0; // pulses per second inside a wail ("hu-hu-hu"), 0 for none
    double roughness = 0.25;
    char vowel = 'a';
};

// Wails that rise and fall ("waaah"), separated by short sobbing inhales.
Signal cry(const CrySpec& spec, Rng& rng);

// A lip smack: the suction squeak and the release pop.
Signal kissSmack(Rng& rng, double brightness = 1.0);

// One hand clap whose main resonance is near `centre` Hz.
Signal clap(Rng& rng, double centre);

struct ApplauseSpec {
    double seconds = 5.0;
    int clappers = 40;
    double rate = 4.5;     // claps per second of one person
    double swell = 0.4;    // seconds for the crowd to join in
    double fadeFrom = 0.7; // fraction of the clip after which people stop
};

// Many people clapping, each at their own rate and with their own hands, in a hall.
Signal applause(const ApplauseSpec& spec, Rng& rng);

// A crowd cheering ("yeah", "woo") with some high screams when `screams` > 0.
Signal crowdCheer(double seconds, int voices, int screams, Rng& rng);

struct GunSpec {
    double crack = 1.0; // level of the bright muzzle crack
    double body = 1.0;  // level of the low blast
    double bodyHz = 70; // pitch of the blast's thump
    double tail = 0.25; // decay of the noisy tail, seconds
};

// One shot, dry; the recipes add the room.
Signal gunshot(const GunSpec& spec, Rng& rng);

} // namespace clipgen
