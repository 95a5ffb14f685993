#pragma once

#include "platform/core/Messages.h"

#include <string>
#include <vector>

namespace SOUI {

// Files dropped on a host window that takes them (SHostWnd::AcceptFileDrops):
// the drag is accepted when it carries at least one local file (file:// URIs
// of a text/uri-list), and the drop reaches the host once it has ended (the
// source has its answer) as WM_DROPFILES with
// WPARAM a const SDroppedFiles* that lives for the call; LPARAM is 0. Other
// URIs of the drop are left out.
constexpr UINT WM_DROPFILES = 0x0233;

struct SDroppedFiles {
    std::vector<std::string> paths; // absolute local paths, in the order of the drop
};

} // namespace SOUI
