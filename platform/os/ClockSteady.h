#pragma once

#include "platform/os/Clock.h"

namespace jt6os {

// The system's monotonic clock (CLOCK_MONOTONIC) in milliseconds, cut to 32
// bits: it never jumps with the wall clock and wraps as the tick count does.
class SteadyClock final : public IClock {
public:
    uint32_t TickCount() const override;
};

} // namespace jt6os
