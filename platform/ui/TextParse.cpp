#include "platform/ui/TextParse.h"

#include <charconv>
#include <climits>
#include <cstdlib>

namespace SOUI::text {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

std::string ToLower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

namespace {
std::string_view StripUnit(std::string_view s)
{
    // The size test leaves a bare "px" alone, so it fails as a number; "12 px" loses the suffix
    // and then the blank, giving "12".
    if (s.size() > 2) {
        std::string_view tail = s.substr(s.size() - 2);
        if (tail == "px" || tail == "dp" || tail == "sp")
            s.remove_suffix(2);
    }
    return Trim(s);
}
} // namespace

bool ParseInt(std::string_view s, int& out)
{
    s = Trim(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else {
        s = StripUnit(s);
    }
    if (s.empty())
        return false;
    long long value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    const long long signedValue = negative ? -value : value;
    if (signedValue < INT_MIN || signedValue > INT_MAX)
        return false;
    out = static_cast<int>(signedValue);
    return true;
}

bool ParseCoordinate(std::string_view s, int& out)
{
    int v = 0;
    if (!ParseInt(s, v) || v < -kMaxCoordinate || v > kMaxCoordinate)
        return false;
    out = v;
    return true;
}

bool ParseFloat(std::string_view s, float& out)
{
    // strtof needs a terminated string, which a view does not promise, hence the copy.
    std::string copy(StripUnit(Trim(s)));
    if (copy.empty())
        return false;
    char* end = nullptr;
    float v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size())
        return false;
    out = v;
    return true;
}

bool ParseBool(std::string_view s)
{
    s = Trim(s);
    return !s.empty() && s != "0" && s != "false";
}

} // namespace SOUI::text
