#pragma once

#include <functional>

// SIGTERM, SIGINT and SIGHUP (logout, kill, Ctrl+C) delivered as readable
// events of a file descriptor, so the shell can leave through its normal close
// path from its event loop instead of dying in the middle of something.
//
//     int main() {
//         TerminationSignals::BlockInThisThread(); // before any thread starts
//         ...
//         TerminationSignals signals;
//         signals.Open();
//         signals.SetHandler([&](int) { mainWindow.Close(); });
//         app.WatchFd(signals.Fd(), [&] { signals.OnReadable(); });

namespace jt6os {

class TerminationSignals {
public:
    // Blocks the three signals in the calling thread. Called from main() before
    // any other thread exists, every thread inherits the mask, so the signals
    // stay pending for the descriptor instead of killing the process.
    // Processes started later inherit the mask too and should unblock them.
    [[nodiscard]] static bool BlockInThisThread();
    // Unblocks them again in the calling thread (e.g. in a child before exec).
    [[nodiscard]] static bool UnblockInThisThread();

    TerminationSignals() = default;
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Opens the descriptor (non-blocking, close-on-exec). False when it fails
    // (logged); the three signals are then unblocked in the calling thread
    // again, so that they end the process as they would without this class.
    [[nodiscard]] bool Open();

    // The descriptor to watch for readability, or -1 before Open().
    int Fd() const { return fd_; }

    // Reads the pending signals and calls the handler with each signal number.
    void OnReadable();

    void SetHandler(std::function<void(int signo)> handler) { handler_ = std::move(handler); }

private:
    int fd_ = -1;
    std::function<void(int)> handler_;
};

} // namespace jt6os
