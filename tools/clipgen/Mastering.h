#pragma once

// Brings a synthesized clip to the board's common level: no DC, soft ends,
// the target loudness and a peak ceiling that leaves headroom.

#include "tools/clipgen/Dsp.h"

namespace clipgen {

struct MasterSpec {
    double targetLufs = -18.0;
    double ceilingDbfs = -1.3; // sample peaks stay below this
    double fadeIn = 0.004;     // seconds
    double fadeOut = 0.030;    // seconds
};

// Masters `s` in place: removes DC, fades both ends, sets the loudness and
// limits the peaks with a look-ahead limiter (repeated until the loudness
// settles, since limiting lowers it).
void master(Signal& s, const MasterSpec& spec = {});

} // namespace clipgen
