#pragma once

#include <thread>

#include "HidDevice/DeviceManager/QvEvent.h"

// A thread with a body (Run) and two events: the running event is set while
// Run executes, the stop event asks the body to end. Threads are never killed:
// a derived class ends its body (and joins it, StopAndJoin) in its own
// destructor, before its members go away.
class CThreadObject {
public:
    CThreadObject() = default;
    virtual ~CThreadObject();

    CThreadObject(const CThreadObject&) = delete;
    CThreadObject& operator=(const CThreadObject&) = delete;

    bool IsThreadRunning() const { return thread_.joinable(); }

protected:
    // The thread body; its result ends the thread.
    virtual int Run() = 0;

    // Creates the thread. False when it already exists or cannot be created.
    [[nodiscard]] bool CreateThread();
    // Sets the stop event and waits for the thread to end.
    void StopAndJoin();

    QvEvent& RunningEvent() { return running_; }
    QvEvent& StopEvent() { return stop_; }

private:
    void ThreadEntry();

    QvEvent running_{QvEvent::Mode::ManualReset, false};
    QvEvent stop_{QvEvent::Mode::ManualReset, false};
    std::thread thread_;
};
