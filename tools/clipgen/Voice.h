#pragma once

// Source-filter voice: a band-limited glottal source plus aspiration noise,
// shaped by four formant resonators that glide between vowel targets. Used
// for laughter, crying, coughs and animal calls alike.

#include "tools/clipgen/Dsp.h"

#include <utility>
#include <vector>

namespace clipgen {

struct VoiceSpec {
    double seconds = 1.0;
    Envelope pitch{{0, 120}}; // fundamental in Hz
    Envelope loud{{0, 1}};    // level of the voiced source
    Envelope breath{{0, 0}};  // level of the aspiration noise
    // Vowel targets over time ('a', 'e', 'i', 'o', 'u', 'm' for a hum, 'y' for a
    // bright nasal squeal); the formants glide linearly between them.
    std::vector<std::pair<double, char>> vowels{{0, 'a'}};
    double formantScale = 1.0; // 1 man, about 1.17 woman, 1.3 child, 1.5 baby
    double vibratoHz = 5.5;
    double vibratoDepth = 0.0; // as a fraction of the pitch
    double jitter = 0.01;      // slow random pitch wander, fraction of the pitch
    double roughness = 0.0;    // random level change per glottal period, 0..1
};

Signal voice(const VoiceSpec& spec, Rng& rng);

} // namespace clipgen
