#pragma once

#include "platform/core/Messages.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The dialogs of "My sounds"; the shell implements them with the toolkit's
// file dialog, text dialog and message box. UI thread only.
class IUserSoundDialogs {
public:
    virtual ~IUserSoundDialogs() = default;
    // Asks for sound files without blocking; `done` runs later on the UI
    // thread with the chosen paths, empty when the user cancelled.
    virtual void ChooseSoundFiles(SOUI::HWND owner, std::function<void(std::vector<std::string>)> done) = 0;
    // Asks for a sound's new caption, preset with `current`, without
    // blocking; `done` runs later with the text, or nothing when cancelled.
    virtual void AskCaption(SOUI::HWND owner, std::string_view current,
                            std::function<void(std::optional<std::string>)> done) = 0;
    // A modal question with Yes and No (the program's own Chinese texts,
    // translated by the message box); true for Yes.
    [[nodiscard]] virtual bool Confirm(SOUI::HWND owner, std::string_view text, std::string_view caption) = 0;
};
