#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace SOUI {

// One embedded resource: its type and name as written when it was embedded
// and its bytes, which live in the executable's read-only data for the life
// of the process.
struct ResourceEntry {
    const char* type;
    const char* name;
    const unsigned char* data;
    std::size_t size;

    std::span<const unsigned char> bytes() const { return {data, size}; }
};

// A table of embedded resources, made by jt6_add_resource_pack() in CMake.
struct ResourcePack {
    const ResourceEntry* entries;
    std::size_t count;

    std::span<const ResourceEntry> all() const { return {entries, count}; }
};

// The entry of `pack` with this type and name, both compared without regard to
// case ("wave", "zcr_gg2" finds WAVE/ZCR_GG2), or nullptr when there is none.
const ResourceEntry* FindResource(const ResourcePack& pack, std::string_view type, std::string_view name);

// Whether a and b are equal when ASCII letters are compared without regard to case.
bool EqualsNoCase(std::string_view a, std::string_view b);

} // namespace SOUI
