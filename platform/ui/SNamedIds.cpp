/*
 * Keeps name and id pairs sorted by name, so names are found by binary search and ids by a linear
 * scan.
 */
#include "platform/ui/SNamedIds.h"

#include <algorithm>

namespace SOUI {

void SNamedIds::Set(std::span<const SNamedID> entries, bool sorted)
{
    entries_.clear();
    entries_.reserve(entries.size());
    for (const SNamedID& e : entries)
        entries_.push_back({e.name ? e.name : "", e.id});
    auto less = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    // A claim of sorted input is checked, as IdOf depends on the order. The stable sort keeps
    // duplicates in input order, so IdOf finds the first.
    if (!sorted || !std::is_sorted(entries_.begin(), entries_.end(), less))
        std::stable_sort(entries_.begin(), entries_.end(), less);
}

int SNamedIds::IdOf(std::string_view name) const
{
    auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                               [](const Entry& e, std::string_view n) { return std::string_view(e.name) < n; });
    return (it != entries_.end() && it->name == name) ? it->id : 0;
}

// The view points into the table and lasts until the next Set.
std::string_view SNamedIds::NameOf(int id) const
{
    for (const Entry& e : entries_)
        if (e.id == id)
            return e.name;
    return {};
}

} // namespace SOUI
