#pragma once

// The table of clips the generator makes, in catalogue order.

#include "tools/clipgen/Dsp.h"

#include <span>
#include <string>

namespace clipgen {

struct ClipSpec {
    int id;              // button id of the sound
    const char* name;    // resource name, lower case
    const char* caption; // the board's caption
    const char* english; // its English translation
    Signal (*recipe)(Rng&);
};

std::span<const ClipSpec> clipTable();

// The resource (and file) name of a clip: its name in upper case.
std::string resourceName(const ClipSpec& clip);

// A clip synthesized and mastered: the same bytes on every run, since the
// random source is seeded with the clip's id.
Signal renderClip(const ClipSpec& clip);

} // namespace clipgen
