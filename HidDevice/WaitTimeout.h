#pragma once

#include <cstdint>

// Time-outs of the device link are milliseconds; this value waits without limit.
inline constexpr uint32_t kWaitForever = 0xFFFFFFFFu;
