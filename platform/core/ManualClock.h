#pragma once

#include "platform/core/IClock.h"

namespace SOUI {

// A clock that moves only when told to; for tests of anything that measures
// time, including the wrap of the 32-bit tick.
class ManualClock final : public IClock {
public:
    explicit ManualClock(uint32_t start = 0) : now_(start) {}

    uint32_t TickCount() const override { return now_; }
    void Set(uint32_t tick) { now_ = tick; }
    // Moves the clock on; the tick wraps modulo 2^32.
    void Advance(uint32_t ms) { now_ += ms; }

private:
    uint32_t now_;
};

} // namespace SOUI
