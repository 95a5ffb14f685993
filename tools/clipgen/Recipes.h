#pragma once

// One function per clip: each synthesizes its sound from the seeded random
// source and returns it unmastered (any level, DC and ends are fixed later).

#include "tools/clipgen/Dsp.h"

namespace clipgen {

#define CLIP(id, name, caption, english, recipe) Signal recipe(Rng& rng);
#include "tools/clipgen/ClipList.def"
#undef CLIP

} // namespace clipgen
