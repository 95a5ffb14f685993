#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The file name of a crash dump, "<folder>/<executable>_YYYYMMDDhhmmss.dmp" in
// local time. Everything here is async-signal-safe: no allocation, no locale,
// no time-zone database (the offset from UTC is taken before a crash).

namespace jt6os {

struct DumpTime {
    int year;
    int month; // 1..12
    int day;   // 1..31
    int hour;
    int minute;
    int second;
};

// The civil date and time of `epochSeconds` (seconds since 1970-01-01 UTC)
// shifted by `utcOffsetSeconds` (east of UTC positive).
DumpTime DumpTimeFromEpoch(std::int64_t epochSeconds, std::int64_t utcOffsetSeconds);

// Writes "<folder>/<executable>_<year><MM><DD><hh><mm><ss>.dmp" and a
// terminating NUL into `out`; the year has as many digits as it needs, the
// other fields two each. Returns the length without the NUL, or 0 when it does
// not fit in `capacity` bytes.
[[nodiscard]] std::size_t FormatDumpFileName(char* out, std::size_t capacity, std::string_view folder,
                                             std::string_view executable, const DumpTime& time);

} // namespace jt6os
