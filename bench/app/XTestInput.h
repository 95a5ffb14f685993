#pragma once

#include "tests/support/x11/XConnection.h"

#include <chrono>
#include <cstdint>

struct _XCBKeySymbols;

namespace jt6bench {

// Input of a benchmark's own, injected through the XTest extension on its own
// connection to the X server, as if from the real mouse and keyboard. Each
// injection returns the CLOCK_MONOTONIC time (steady_clock) at which the
// event left for the server.
class XTestInput {
public:
    explicit XTestInput(jt6test::XConnection& x);
    ~XTestInput();
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    // The server has XTest and the keyboard map was read.
    [[nodiscard]] bool Ready() const { return ready_; }

    // Where point (x, y) of `window` lies on the screen; false when the
    // window is gone.
    [[nodiscard]] bool ToScreen(std::uint32_t window, int& x, int& y);
    // Moves the pointer to (x, y) of the screen and waits until the server
    // has done it.
    void MoveTo(int x, int y);
    // Presses and releases the left button where the pointer is; the time of the press.
    std::chrono::steady_clock::time_point Click();
    // Presses and releases the key of `keysym`; the time of the press (the
    // epoch when no key produces it).
    std::chrono::steady_clock::time_point Tap(std::uint32_t keysym);
    // Turns NumLock on when it is off; false when it stays off.
    [[nodiscard]] bool EnsureNumLock();
    // Waits until the server has handled everything sent so far.
    void Sync();

private:
    std::chrono::steady_clock::time_point Send(std::uint8_t pressType, std::uint8_t releaseType, std::uint8_t detail);

    jt6test::XConnection& x_;
    _XCBKeySymbols* symbols_ = nullptr;
    bool ready_ = false;
};

} // namespace jt6bench
