/*
 * Implements the event as a flag guarded by a mutex, with a condition variable to wake waiters.
 */
#include "HidDevice/DeviceManager/QvEvent.h"

#include <chrono>

QvEvent::QvEvent(Mode mode, bool signalled) : autoReset_(mode == Mode::AutoReset), signalled_(signalled) {}

void QvEvent::Set()
{
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    if (autoReset_)
        changed_.notify_one();
    else
        changed_.notify_all();
}

void QvEvent::Reset()
{
    std::lock_guard lock(mutex_);
    signalled_ = false;
}

bool QvEvent::Wait(uint32_t timeoutMs)
{
    std::unique_lock lock(mutex_);
    const auto isSet = [this] { return signalled_; };
    // Testing the flag means a Set made before the wait is not lost and spurious wake-ups are
    // ignored; a timeout of 0 just polls.
    if (timeoutMs == kWaitForever)
        changed_.wait(lock, isSet);
    else if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet))
        return false;
    // Cleared under the same lock that saw it set, so one Set releases only one waiter. Two Sets
    // before a Wait count as one.
    if (autoReset_)
        signalled_ = false;
    return true;
}
