#pragma once

#include "platform/core/IClock.h"

namespace SOUI {

// The system's monotonic clock (CLOCK_MONOTONIC) in milliseconds, cut to 32
// bits: it never jumps with the wall clock and wraps as the tick count does.
class SteadyClock final : public IClock {
public:
    uint32_t TickCount() const override;
};

} // namespace SOUI
