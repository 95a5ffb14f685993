/*
 * Checks the real tick source against CLOCK_MONOTONIC, and the manually advanced one across its
 * 32-bit wrap.
 */
#include "platform/core/ManualClock.h"
#include "platform/core/SteadyClock.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(Clock, SteadyTicksAreTheMonotonicClockInMillisecondsCutTo32Bits)
{
    const auto monotonicMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + ts.tv_nsec / 1000000);
    };
    SOUI::SteadyClock clock;
    const uint32_t before = monotonicMs();
    const uint32_t tick = clock.TickCount();
    const uint32_t after = monotonicMs();
    // Differences from the first reading are compared, not the ticks themselves, because unsigned
    // subtraction stays right if the counter wraps between the readings.
    EXPECT_LE(tick - before, after - before);
}

TEST(Clock, ManualClockWrapsLikeTheSystemTick)
{
    SOUI::ManualClock clock(0xFFFFFF00u);
    const uint32_t start = clock.TickCount();
    clock.Advance(0x200);
    // 0xFFFFFF00 + 0x200 is 0x100000100, which loses its top bit.
    EXPECT_EQ(clock.TickCount(), 0x100u);
    EXPECT_EQ(clock.TickCount() - start, 0x200u);
}
