/*
 * Drops unsolicited frames and keeps the attached manager in atomics, readable from other threads
 * without a lock.
 */
#include "HidDevice/ParameterController.h"

void CParameterController::OnUnsolicitedFrame(const uint8_t*) {}

void CParameterController::OnAttach(ICommDeviceMgmt* manager)
{
    manager_.store(manager);
    attached_.store(1);
}

void CParameterController::OnDetach()
{
    manager_.store(nullptr);
    attached_.store(0);
}
