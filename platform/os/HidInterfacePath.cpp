#include "platform/os/HidInterfacePath.h"

#include <charconv>
#include <cstdio>

namespace jt6os {

std::string MakeHidInterfacePath(std::string_view node, uint16_t vendorId, uint16_t productId)
{
    char ids[32];
    // Ids 0x34B7 and 0x0A06 give "#VID_34B7&PID_0A06", 18 characters; 16-bit ids never need more
    // than four digits, so the buffer always suffices.
    const int n = std::snprintf(ids, sizeof ids, "#VID_%04X&PID_%04X", vendorId, productId);
    std::string path(node);
    path.append(ids, static_cast<size_t>(n));
    return path;
}

std::string_view HidNodeOfPath(std::string_view path) { return path.substr(0, path.find('#')); }

namespace {

// Parses one hex field of the property; the whole field must be digits.
bool ParseHexField(std::string_view field, uint32_t& value)
{
    if (field.empty())
        return false;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, 16);
    // Parsing stops at the first non-digit without an error, so "12g" is refused by the end check,
    // while a value beyond 32 bits is refused through ec.
    return ec == std::errc() && end == field.data() + field.size();
}

} // namespace

bool ParseHidIdProperty(std::string_view property, uint16_t& vendorId, uint16_t& productId)
{
    const size_t first = property.find(':');
    if (first == std::string_view::npos)
        return false;
    const size_t second = property.find(':', first + 1);
    if (second == std::string_view::npos)
        return false;
    uint32_t bus = 0, vendor = 0, product = 0;
    if (!ParseHexField(property.substr(0, first), bus)
        || !ParseHexField(property.substr(first + 1, second - first - 1), vendor)
        || !ParseHexField(property.substr(second + 1), product))
        return false;
    if (vendor > 0xFFFF || product > 0xFFFF)
        return false;
    // Assigned only after each check has passed, so a failed parse leaves the caller's ids
    // unchanged.
    vendorId = static_cast<uint16_t>(vendor);
    productId = static_cast<uint16_t>(product);
    return true;
}

} // namespace jt6os
