/*
 * Runs a derived class's body on one thread, bracketed by the running event, and ends it by signal
 * and join.
 */
#include "HidDevice/DeviceManager/ThreadObject.h"

#include <system_error>

CThreadObject::~CThreadObject() { StopAndJoin(); }

bool CThreadObject::CreateThread()
{
    // A finished thread stays joinable until joined, so it still blocks a second start.
    if (thread_.joinable())
        return false;
    try {
        thread_ = std::thread(&CThreadObject::ThreadEntry, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CThreadObject::StopAndJoin()
{
    if (!thread_.joinable())
        return;
    stop_.Set();
    thread_.join();
}

void CThreadObject::ThreadEntry()
{
    running_.Set();
    stop_.Reset();
    Run();
    running_.Reset();
}
