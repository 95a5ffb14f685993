#pragma once

// The named-id table: control names and the ids that a control named in a
// layout without an "id" attribute takes. Registered with the toolkit at
// start-up.

#include <span>

namespace jt6res {

struct NamedId {
    const char* name; // ASCII, at most 51 characters
    int id;
};

// Every named id, sorted by name in byte order (strcmp), so that a lookup
// can search it by halves.
std::span<const NamedId> NamedIds();

} // namespace jt6res
