#pragma once

#include "board/HotkeyAssignments.h"

// The modal hotkey input dialog the board opens to set or change a sound's
// hotkey. The main window's shell implements it with its dialog.
class IHotkeyDialog {
public:
    virtual ~IHotkeyDialog() = default;
    // Runs the dialog preset with `initial` (0: empty) and returns 1 (OK) or
    // 2 (Cancel). After OK, `chosen` holds the code the user entered, which
    // may be 0.
    virtual int Run(HotkeyCode initial, HotkeyCode& chosen) = 0;
};
