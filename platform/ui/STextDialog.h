#pragma once

#include "platform/core/Messages.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace SOUI {

// Asks the user for one line of text in a small dialog owned by `owner` (0:
// none), preset with `initial` and all of it selected. Does not block: `done`
// runs later on the UI thread with the text as entered, or nothing when the
// dialog was cancelled or closed. `title` and `label` are shown as given.
void AskForText(HWND owner, std::string_view title, std::string_view label, std::string_view initial,
                std::function<void(std::optional<std::string>)> done);

} // namespace SOUI
