#pragma once

#include "tests/support/x11/XConnection.h"

#include <chrono>
#include <cstdint>
#include <set>
#include <string>

namespace jt6test {

// Sees the moment another process's window is shown. It listens on the root
// window for new top-level windows and follows each of them (name, owner
// process, mapping) by events.
class WindowWatch {
public:
    // Connects to $DISPLAY and starts listening; Connected() tells whether it could.
    WindowWatch();

    [[nodiscard]] bool Connected() const { return x_.Connected(); }

    // Waits until a top-level window of process `pid` whose WM_NAME is `title`
    // is viewable and returns it. Windows created since the watch began count,
    // so start listening (construct) before the process. Returns early, with
    // 0, when `exitFd` (a pidfd of the process) becomes readable or at the deadline.
    [[nodiscard]] std::uint32_t WaitForShown(int pid, const std::string& title, int exitFd,
                                             std::chrono::steady_clock::time_point deadline);

private:
    void Follow(std::uint32_t window);
    bool IsShown(std::uint32_t window, int pid, const std::string& title);
    // The window that the event shows to be the one waited for, or 0.
    std::uint32_t Shown(const xcb_generic_event_t& event, int pid, const std::string& title);

    XConnection x_;
    std::uint32_t netWmPid_ = 0;
    // Top-level windows seen since the last wait ended.
    std::set<std::uint32_t> candidates_;
};

} // namespace jt6test
