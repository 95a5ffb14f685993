#pragma once

#include <string_view>

// Shows a message to the user: the toolkit's message box with the program's
// template, no owner window, one OK button. The text and caption are the
// program's own (Chinese) texts; the message box translates them when the
// English translation is active. Returns once the user has closed it.
class IBoardPrompt {
public:
    virtual ~IBoardPrompt() = default;
    virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;
};
