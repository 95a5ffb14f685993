/*
 * Drives the program's window by running xdotool and learns the outcome from which windows become
 * visible. Actions that open something list the visible windows first, act, then wait for an id
 * missing from that list. The rectangle found that way is the origin for the next clicks, on menu
 * items or on the dialog's fields.
 */
#include "tests/e2e/support/BoardWindow.h"

#include "tests/e2e/support/UserSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace std::chrono_literals;

namespace jt6test {

namespace {

// The hotkey dialog: the key input field and OK.
constexpr BoardWindow::Point kDialogInput{169, 61};
// Relative to the dialog's top-left corner: with the dialog at (100, 200), OK is clicked at (371,
// 331).
constexpr BoardWindow::Point kDialogOk{271, 131};

} // namespace

void BoardWindow::Click(Point at, int button) const
{
    runCommand({"xdotool", "mousemove", "--sync", "--window", std::to_string(window_), std::to_string(at.x),
                std::to_string(at.y), "click", std::to_string(button)});
}

void BoardWindow::ClickOnScreen(Point at)
{
    runCommand({"xdotool", "mousemove", "--sync", std::to_string(at.x), std::to_string(at.y), "click", "1"});
}

void BoardWindow::Key(const char* keys) { runCommand({"xdotool", "key", keys}); }

// The list must be taken before the action that opens the window, or the new window may already be
// in it. On time-out the test is marked failed and a rectangle of width 0 comes back.
XProbe::Rect BoardWindow::WaitForNewWindow(const std::vector<std::uint32_t>& before) const
{
    std::uint32_t shown = 0;
    EXPECT_TRUE(x_.WaitOnScreen(
        [&] {
            for (std::uint32_t id : VisibleWindowsOf(pid_))
                if (std::find(before.begin(), before.end(), id) == before.end())
                    shown = id;
            return shown != 0;
        },
        10s))
        << "no new window showed";
    return shown ? x_.ScreenRect(shown) : XProbe::Rect{};
}

XProbe::Rect BoardWindow::OpenMenu(Point at) const
{
    const std::vector<std::uint32_t> before = VisibleWindowsOf(pid_);
    Click(at, 3);
    return WaitForNewWindow(before);
}

BoardWindow::Point BoardWindow::MenuItem(const XProbe::Rect& menu, int index)
{
    // Aims at the middle of the item's height. For a menu at (100, 200), item 2 gives x 140 and y
    // 200 + 5 + 13 + 52 = 270.
    return {menu.x + 40, menu.y + 5 + kMenuItemHeight / 2 + kMenuItemHeight * index};
}

void BoardWindow::EnterHotkey(const XProbe::Rect& menu, int item, const char* keys) const
{
    const std::vector<std::uint32_t> before = VisibleWindowsOf(pid_);
    ClickOnScreen(MenuItem(menu, item));
    const XProbe::Rect dialog = WaitForNewWindow(before);
    // Leaves only this function when no dialog showed; the caller runs on with the failure
    // recorded.
    ASSERT_GT(dialog.width, 0);
    ClickOnScreen({dialog.x + kDialogInput.x, dialog.y + kDialogInput.y});
    Key(keys);
    ClickOnScreen({dialog.x + kDialogOk.x, dialog.y + kDialogOk.y});
}

bool BoardWindow::WaitForNamedWindow(const char* nameRegex) const
{
    return x_.WaitOnScreen(
        [&] {
            return !runCommand(
                        {"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid_), "--name", nameRegex})
                        .empty();
        },
        10s);
}

} // namespace jt6test
