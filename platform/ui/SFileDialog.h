#pragma once

#include "platform/core/Messages.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace SOUI {

// Asks the user for sound files: the desktop's file chooser through the XDG portal
// (org.freedesktop.portal.FileChooser OpenFile, multiple) when one runs, else Qt's own dialog.
// Does not block; `done` runs on the UI thread with the chosen paths, empty when cancelled.
void OpenSoundFilesDialog(HWND owner, std::string_view title, std::function<void(std::vector<std::string>)> done);

} // namespace SOUI
