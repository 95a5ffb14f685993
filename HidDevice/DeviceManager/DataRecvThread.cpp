/*
 * Keeps one thread that alternates between an idle wait and the manager's receive loop. Resume
 * signals go_, Run answers with loopStarted_ and signals idle_ when the loop returns.
 */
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
    // Set before the thread exists, since Run would otherwise find 0 and end at once.
    active_.store(1);
    if (!CreateThread()) {
        active_.store(0);
        return false;
    }
    RunningEvent().Wait(kWaitForever);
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
        Start(manager_);
    }
    // Drops a start signal left over from an earlier loop that began after its 100 ms wait had
    // expired.
    loopStarted_.Reset();
    go_.Set();
    loopStarted_.Wait(100);
}

int CDataRecvThread::Run()
{
    while (active_.load() == 1) {
        go_.Wait(kWaitForever);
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
