#pragma once

#include <atomic>

#include "HidDevice/DeviceManager/ThreadObject.h"

class ICommDeviceMgmt;

// The receive thread: created once per manager, it runs the manager's
// receive loop each time Resume lets it go, and waits idle in between.
class CDataRecvThread final : public CThreadObject {
public:
    CDataRecvThread() = default;
    ~CDataRecvThread() override;

    // Starts the thread for manager and waits until it runs. False without a
    // manager, when the thread already runs, or when it cannot be created.
    [[nodiscard]] bool Start(ICommDeviceMgmt* manager);
    // Ends the thread: it leaves its idle wait and is joined. The manager's
    // receive loop must have ended (the manager's Close ends it).
    void Stop();
    // Lets the thread run one receive loop. When the previous loop has not
    // ended within 2000 ms, the thread is stopped and started again first.
    // Returns once the loop has started (or after 100 ms).
    void Resume();

protected:
    int Run() override;

private:
    std::atomic<int> active_{0};
    QvEvent go_{QvEvent::Mode::AutoReset, false};
    QvEvent idle_{QvEvent::Mode::AutoReset, true};
    QvEvent loopStarted_{QvEvent::Mode::AutoReset, false};
    ICommDeviceMgmt* manager_ = nullptr;
};
