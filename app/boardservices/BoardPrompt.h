#pragma once

#include "board/IBoardPrompt.h"

// Adapts the board's IBoardPrompt to the toolkit's message box with the
// program's template: no owner window, one OK button.
class CBoardPrompt final : public IBoardPrompt {
public:
    void ShowMessage(std::string_view text, std::string_view caption) override;
};
