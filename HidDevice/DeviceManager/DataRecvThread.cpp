#include "HidDevice/DeviceManager/DataRecvThread.h"

#include "HidDevice/DeviceManager/ICommDeviceMgmt.h"
#include "HidDevice/LogError.h"

CDataRecvThread::~CDataRecvThread() { Stop(); }

bool CDataRecvThread::Start(ICommDeviceMgmt* manager)
{
    if (!manager || IsThreadRunning())
        return false;
    manager_ = manager;
    go_.Reset();
    active_.store(1);
    if (!CreateThread()) {
        active_.store(0);
        return false;
    }
    // Without a limit the wait only returns once the event is set.
    (void)RunningEvent().Wait(kWaitForever);
    return true;
}

void CDataRecvThread::Stop()
{
    if (!IsThreadRunning())
        return;
    // Cleared before go_ is signalled, so the woken thread leaves instead of running another loop.
    active_.store(0);
    go_.Set();
    StopAndJoin();
}

void CDataRecvThread::Resume()
{
    if (!idle_.Wait(2000)) {
        LogError("receive loop still running; restarting the receive thread");
        Stop();
        if (!Start(manager_))
            LogError("the receive thread could not be started again; no replies will arrive");
    }
    loopStarted_.Reset();
    go_.Set();
    // Only a bounded wait for the loop to start: a late start is harmless.
    (void)loopStarted_.Wait(100);
}

int CDataRecvThread::Run()
{
    while (active_.load() == 1) {
        (void)go_.Wait(kWaitForever); // returns only once set
        if (active_.load() == 0)
            break;
        if (manager_) {
            idle_.Reset();
            loopStarted_.Set();
            manager_->RecvThreadProc();
            idle_.Set();
        }
    }
    return 0;
}
