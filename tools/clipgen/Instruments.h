#pragma once

// Pitched instruments and drums for the jingles, and a tiny sequencer that
// places notes on a beat grid.

#include "tools/clipgen/Dsp.h"

#include <functional>
#include <vector>

namespace clipgen {

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double midiHz(double note);

Signal brass(double freq, double seconds);                   // swelling, bright
Signal pluck(double freq, double seconds, Rng& rng);         // plucked string
Signal bell(double freq, double seconds);                    // glockenspiel-like
Signal chip(double freq, double seconds, double duty = 0.5); // video-game square
Signal strings(double freq, double seconds);                 // soft ensemble
Signal bass(double freq, double seconds);                    // round electric bass
Signal organ(double freq, double seconds);                   // toy organ, for tunes

Signal kick();
Signal snare(Rng& rng);
Signal hat(Rng& rng, bool open = false);
Signal crash(Rng& rng, double seconds = 2.5);
Signal tom(double freq);
Signal timpani(double freq, double seconds, Rng& rng);

// A note on the beat grid: starts at `beat`, lasts `beats`, MIDI `note`.
struct Note {
    double beat;
    double beats;
    double note;
    double gain = 1.0;
};

using Instrument = std::function<Signal(double freq, double seconds)>;

// Mixes the notes played by `instrument` into `out` at `bpm` beats per minute,
// starting `offset` seconds in.
void playNotes(Signal& out, const Instrument& instrument, const std::vector<Note>& notes, double bpm, double gain = 1.0,
               double offset = 0.0);

// Mixes a drum sound at each of the `beats`.
void playHits(Signal& out, const Signal& hitSound, const std::vector<double>& beats, double bpm, double gain = 1.0,
              double offset = 0.0);

} // namespace clipgen
