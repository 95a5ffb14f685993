#pragma once

// A small room/hall reverberator: parallel damped comb filters followed by
// series all-pass diffusers.

#include "tools/clipgen/Dsp.h"

namespace clipgen {

struct RoomSpec {
    double size = 0.7;    // 0..1, longer decay as it grows
    double damping = 0.4; // 0..1, darker tail as it grows
    double wet = 0.25;    // level of the reverberant part
    double tail = 0.8;    // seconds appended for the tail to ring out
};

// The signal with the room's reverberation added, `tail` seconds longer.
Signal reverb(const Signal& dry, const RoomSpec& room);

} // namespace clipgen
