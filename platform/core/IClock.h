#pragma once

#include <cstdint>

namespace SOUI {

// A source of the system tick: milliseconds in 32 bits, wrapping to 0 after
// about 49.7 days. Differences of two ticks are taken unsigned, so they stay
// right across one wrap.
class IClock {
public:
    virtual ~IClock() = default;
    virtual uint32_t TickCount() const = 0;
};

} // namespace SOUI
