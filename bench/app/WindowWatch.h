#pragma once

#include <chrono>
#include <cstdint>
#include <set>
#include <string>

struct xcb_connection_t;

// The benchmark's own X client, to see the moment another process's window
// is shown. It listens on the root window for new top-level windows, follows
// each of them (name, owner process, mapping) by events and never polls.
namespace jt6bench {

class WindowWatch {
public:
    // Connects to $DISPLAY and starts listening; ok() tells whether it could.
    WindowWatch();
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    bool ok() const { return conn_ != nullptr; }

    // Waits until a top-level window of process `pid` whose WM_NAME is `title`
    // is viewable. Windows created since the watch began count, so start
    // listening (construct) before the process. Returns early, with 0, when
    // `exitFd` (a pidfd of the process) becomes readable or at the deadline.
    std::uint32_t waitForShown(int pid, const std::string& title, int exitFd,
                               std::chrono::steady_clock::time_point deadline);

private:
    std::uint32_t atom(const char* name);
    void follow(std::uint32_t window);
    bool isShown(std::uint32_t window, int pid, const std::string& title);

    xcb_connection_t* conn_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t netWmPid_ = 0;
    // Top-level windows seen since the last wait ended.
    std::set<std::uint32_t> candidates_;
};

} // namespace jt6bench
