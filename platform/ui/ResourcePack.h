#pragma once

#include <cstddef>

namespace SOUI {

// One embedded resource: its type and name as written when it was embedded
// (looked up without regard to case) and its bytes, which live in the
// executable's read-only data for the life of the process.
struct ResourceEntry {
    const char* type;
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

// A table of embedded resources, made by jt6_add_resource_pack() in CMake.
struct ResourcePack {
    const ResourceEntry* entries;
    std::size_t count;
};

} // namespace SOUI
