#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace SOUI {

// One entry of the named-id table.
struct SNamedID {
    const char* name;
    int id;
};

// The table of control names and ids: a control with a name and no id in its
// layout takes the id of its name. Kept sorted by name in ordinal (byte)
// order; names compare exactly.
class SNamedIds {
public:
    // Replaces the table. `sorted` says the entries are already in order;
    // otherwise they are sorted here.
    void Set(std::span<const SNamedID> entries, bool sorted);
    // The id of `name`, or 0 when the table has no such name.
    int IdOf(std::string_view name) const;
    // The name of `id`, or empty.
    std::string_view NameOf(int id) const;
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::string name;
        int id;
    };
    std::vector<Entry> entries_;
};

} // namespace SOUI
