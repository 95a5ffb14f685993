#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "HidDevice/WaitTimeout.h"

// A signalled/non-signalled event shared between threads. A manual-reset
// event stays signalled until Reset and releases every waiter; an auto-reset
// event releases one waiter and becomes non-signalled again. Allocates nothing.
class QvEvent {
public:
    enum class Mode { ManualReset, AutoReset };

    QvEvent(Mode mode, bool signalled);
    QvEvent(const QvEvent&) = delete;
    QvEvent& operator=(const QvEvent&) = delete;

    void Set();
    void Reset();
    // Waits up to timeoutMs (kWaitForever: without limit) for the event; true
    // when it was signalled.
    [[nodiscard]] bool Wait(uint32_t timeoutMs);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    const bool autoReset_;
    bool signalled_;
};
