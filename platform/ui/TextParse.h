#pragma once

#include <string>
#include <string_view>

// Small parsing helpers shared by the markup readers (not part of the API).
namespace SOUI::text {

std::string_view Trim(std::string_view s);
std::string ToLower(std::string_view s);
// A whole decimal integer, or hexadecimal with "0x"; optional sign, blanks
// around it and a "px"/"dp" suffix are allowed. False for anything else.
[[nodiscard]] bool ParseInt(std::string_view s, int& out);
[[nodiscard]] bool ParseFloat(std::string_view s, float& out);
// "0" and "false" are false, anything else non-empty is true.
bool ParseBool(std::string_view s);
// The on/off flags of the stock controls: empty and "0" are off, anything
// else (also "false") is on.
constexpr bool ParseFlag(std::string_view s) { return !s.empty() && s != "0"; }

} // namespace SOUI::text
