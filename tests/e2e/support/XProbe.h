#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A test's own connection to the X server, to watch the program's windows
// change state without polling: every wait selects the events that announce
// the change, then checks the current state, then waits for those events.
class XProbe {
public:
    XProbe();
    ~XProbe();
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    bool ok() const { return conn_ != nullptr; }

    bool isMapped(std::uint32_t window);
    // Whether _NET_WM_STATE of the window holds the atom (e.g. "_NET_WM_STATE_ABOVE").
    bool hasState(std::uint32_t window, const char* stateAtom);
    // The managed windows from bottom to top (_NET_CLIENT_LIST_STACKING).
    std::vector<std::uint32_t> stacking();
    std::uint32_t activeWindow();

    bool waitMapped(std::uint32_t window, bool mapped, std::chrono::milliseconds timeout);
    bool waitState(std::uint32_t window, const char* stateAtom, bool present, std::chrono::milliseconds timeout);
    bool waitActive(std::uint32_t window, std::chrono::milliseconds timeout);

    // Maps an ordinary top-level window of this connection and waits until the
    // window manager has mapped it.
    std::uint32_t openWindow(const std::string& title);

    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The window's area in root (screen) coordinates.
    Rect rect(std::uint32_t window);
    // The screen's pixels (0xRRGGBB) in the rectangle, row by row; empty on failure.
    std::vector<std::uint32_t> grab(const Rect& area);
    // Whether NumLock is on (the core modifier state holds Mod2).
    bool numLockOn();

    // Asks `check` again after every window that appears, goes, moves or
    // changes a property anywhere on the screen, until it holds or `timeout`
    // passes; true when it held.
    bool waitOnScreen(const std::function<bool()>& check, std::chrono::milliseconds timeout);

private:
    std::uint32_t atom(const char* name);
    std::vector<std::uint32_t> windowsProperty(std::uint32_t window, const char* property);
    void watch(std::uint32_t window, std::uint32_t eventMask);
    // Waits for the next event of the connection; false on time-out.
    bool nextEvent(std::chrono::steady_clock::time_point deadline);
    template <class Check>
    bool waitFor(std::chrono::milliseconds timeout, Check check);

    struct xcb_connection_t* conn_ = nullptr;
    std::uint32_t root_ = 0;
};
