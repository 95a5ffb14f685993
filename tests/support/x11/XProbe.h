#pragma once

#include "tests/support/x11/XConnection.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace jt6test {

// A test's own view of the program's windows, to watch them change state
// without polling: every wait selects the events that announce the change,
// then checks the current state, then waits for those events.
class XProbe {
public:
    [[nodiscard]] bool Connected() const { return x_.Connected(); }

    bool IsMapped(std::uint32_t window);
    // Whether _NET_WM_STATE of the window holds the atom (e.g. "_NET_WM_STATE_ABOVE").
    bool HasState(std::uint32_t window, const char* stateAtom);
    // The managed windows from bottom to top (_NET_CLIENT_LIST_STACKING).
    std::vector<std::uint32_t> Stacking();
    std::uint32_t ActiveWindow();

    // Each wait returns whether the state was reached within `timeout`.
    [[nodiscard]] bool WaitMapped(std::uint32_t window, bool mapped, std::chrono::milliseconds timeout);
    [[nodiscard]] bool WaitState(std::uint32_t window, const char* stateAtom, bool present,
                                 std::chrono::milliseconds timeout);
    [[nodiscard]] bool WaitActive(std::uint32_t window, std::chrono::milliseconds timeout);

    // Maps an ordinary top-level window of this connection and waits until the
    // window manager has mapped it; 0 when it did not within 10 s.
    [[nodiscard]] std::uint32_t OpenWindow(const std::string& title);

    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The window's area in root (screen) coordinates; empty when the window is gone.
    Rect ScreenRect(std::uint32_t window);
    // The screen's pixels (0xRRGGBB) in the rectangle, row by row; empty on failure.
    [[nodiscard]] std::vector<std::uint32_t> Grab(const Rect& area);
    // Whether NumLock is on (the core modifier state holds Mod2).
    bool NumLockOn();

    // Asks `check` again after every window that appears, goes, moves or
    // changes a property anywhere on the screen, until it holds or `timeout`
    // passes; true when it held.
    [[nodiscard]] bool WaitOnScreen(const std::function<bool()>& check, std::chrono::milliseconds timeout);

private:
    std::vector<std::uint32_t> WindowsProperty(std::uint32_t window, const char* property);
    template <class Check>
    bool WaitFor(std::chrono::milliseconds timeout, Check check);

    XConnection x_;
};

} // namespace jt6test
