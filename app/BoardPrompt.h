#pragma once

#include "board/IBoardPrompt.h"

// The board's messages in the toolkit's message box with the program's
// template: no owner window, one OK button.
class CBoardPrompt final : public IBoardPrompt {
public:
    void ShowMessage(std::string_view text, std::string_view caption) override;
};
