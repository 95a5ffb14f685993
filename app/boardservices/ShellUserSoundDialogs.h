#pragma once

#include "board/IUserSoundDialogs.h"

// Adapts the dialogs of "My sounds" to the toolkit: the sound-file dialog
// (the desktop's file chooser or Qt's), the one-line text dialog for a new
// caption, and the program's message box with Yes and No.
class CShellUserSoundDialogs final : public IUserSoundDialogs {
public:
    void ChooseSoundFiles(SOUI::HWND owner, std::function<void(std::vector<std::string>)> done) override;
    void AskCaption(SOUI::HWND owner, std::string_view current,
                    std::function<void(std::optional<std::string>)> done) override;
    [[nodiscard]] bool Confirm(SOUI::HWND owner, std::string_view text, std::string_view caption) override;
};
