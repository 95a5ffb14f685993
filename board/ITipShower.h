#pragma once

#include <string_view>

// Shows a short-lived tip to the user; the shell implements it with its tip
// window.
class ITipShower {
public:
    virtual ~ITipShower() = default;
    // Shows `text` for 3 s above the middle of the top edge of the main
    // window's control `id` (at the mouse cursor when there is none). An
    // empty text shows nothing.
    virtual void ShowTipAtButton(int id, std::string_view text) = 0;
};
