#pragma once

#include <string>
#include <string_view>

// Small parsing helpers shared by the markup readers (not part of the API).
namespace SOUI::text {

std::string_view Trim(std::string_view s);
std::string ToLower(std::string_view s);
// A whole decimal integer, or hexadecimal with "0x"; optional sign, blanks
// around it and a "px"/"dp" suffix are allowed. False for anything else, and
// for a value that does not fit an int.
[[nodiscard]] bool ParseInt(std::string_view s, int& out);
// Largest magnitude of a coordinate or size in markup: far beyond any screen,
// and small enough that the sums and differences of a few of them (the edges
// a layout computes) stay within int.
inline constexpr int kMaxCoordinate = 1 << 24;
// ParseInt for coordinates and sizes: also false beyond +-kMaxCoordinate.
[[nodiscard]] bool ParseCoordinate(std::string_view s, int& out);
[[nodiscard]] bool ParseFloat(std::string_view s, float& out);
// "0" and "false" are false, anything else non-empty is true.
bool ParseBool(std::string_view s);
// The on/off flags of the stock controls: empty and "0" are off, anything
// else (also "false") is on.
constexpr bool ParseFlag(std::string_view s) { return !s.empty() && s != "0"; }

} // namespace SOUI::text
