#pragma once

#include "tests/support/x11/XProbe.h"

#include <cstdint>
#include <vector>

namespace jt6test {

// The program's main window driven with xdotool as a user drives it: clicks
// at points of the window, keys, its context menus (items of 26 pixels inside
// a margin of 5) and the hotkey dialog.
class BoardWindow {
public:
    struct Point {
        int x, y;
    };
    static constexpr int kMenuItemHeight = 26;

    // `x` is borrowed; `pid` is the program's, `window` its main window.
    BoardWindow(XProbe& x, int pid, std::uint32_t window) : x_(x), pid_(pid), window_(window) {}

    void Click(Point at, int button = 1) const;
    static void ClickOnScreen(Point at);
    static void Key(const char* keys);

    // The first window of the program that shows and is not in `before`.
    XProbe::Rect WaitForNewWindow(const std::vector<std::uint32_t>& before) const;
    // Right-clicks `at` and waits until the menu shows.
    XProbe::Rect OpenMenu(Point at) const;
    static Point MenuItem(const XProbe::Rect& menu, int index);
    // Chooses item `item` of an open menu, types `keys` into the hotkey dialog and presses OK.
    void EnterHotkey(const XProbe::Rect& menu, int item, const char* keys) const;
    // Whether a shown window of the program named as `nameRegex` turns up within 10 s.
    bool WaitForNamedWindow(const char* nameRegex) const;

private:
    XProbe& x_;
    int pid_;
    std::uint32_t window_;
};

} // namespace jt6test
