#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "HidDevice/DeviceManager/DataRecvThread.h"
#include "HidDevice/DeviceManager/ICommDeviceMgmt.h"
#include "HidDevice/DeviceManager/QvEvent.h"
#include "HidDevice/DeviceManager/QvLock.h"

class ICommunicateDevice;
class ICommProtocol;

// Pairs one open device with one protocol and turns frames into
// request/reply exchanges. A receive thread, made with the manager and
// reused for every device, reads the device's input reports and hands the
// reply a request waits for to that request; every other frame goes to the
// protocol's OnUnsolicitedFrame.
//
// Threads: Open, Close and IsOpen on the UI thread; SendAndReceive on one
// sending thread at a time (exchanges never overlap: there is one pending
// reply slot); RecvThreadProc on the receive thread.
//
// Closing during an exchange: every exchange registers itself, under a
// mutex, before it uses the device, and Close marks the manager as closing,
// wakes the waiting exchange (which then fails at once without a further
// attempt), and waits until no exchange uses the device before it closes and
// forgets it. An exchange that starts while Close runs fails at once. So the
// sending thread never touches a device after Close has returned, and the
// device's owner may destroy it then.
//
// Close wakes the receive loop out of its read and waits for it to end (it
// logs when that takes over 3000 ms, and keeps waiting: the loop still uses
// the device). A manager whose loop never started does not wait at all.
//
// An exchange allocates nothing: request and reply are the caller's buffers,
// and the reply is copied once, under the lock, from the device's read buffer.
class CDeviceManager final : public ICommDeviceMgmt {
public:
    CDeviceManager();
    // Closes an attached device, then stops the receive thread.
    ~CDeviceManager() override;

    CDeviceManager(const CDeviceManager&) = delete;
    CDeviceManager& operator=(const CDeviceManager&) = delete;

    // Whether the receive thread started; a manager without it cannot work.
    bool HasReceiveThread() const { return recvThread_.IsThreadRunning(); }

    bool IsOpen() override;
    // Fails when the device cannot be opened or its output payload is not one
    // frame long (the device is then closed again).
    [[nodiscard]] bool Open(ICommunicateDevice* device, ICommProtocol* protocol) override;
    void Close() override;
    [[nodiscard]] bool SendAndReceive(uint8_t* request, uint8_t* reply, int attempts, uint32_t timeoutMs) override;
    [[nodiscard]] bool SendNotReceive(uint8_t* frame) override;
    void RecvThreadProc() override;

private:
    // Registers an exchange; false (nothing registered) when nothing is
    // attached or Close runs.
    [[nodiscard]] bool BeginExchange(ICommunicateDevice*& device, ICommProtocol*& protocol);
    void EndExchange();
    void ClearPendingReply();

    CDataRecvThread recvThread_;
    ICommunicateDevice* device_ = nullptr;
    ICommProtocol* protocol_ = nullptr;

    // The pending reply slot, guarded by lock_.
    uint8_t pendingReplyCode_ = 0;
    QvEvent* pendingEvent_ = nullptr;
    uint8_t* pendingBuffer_ = nullptr;
    QvLock lock_;

    QvEvent recvStopped_{QvEvent::Mode::ManualReset, false};
    QvEvent replyArrived_{QvEvent::Mode::AutoReset, false};
    std::atomic<int> running_{0};

    // Exchanges in progress and the closing mark, guarded by useMutex_;
    // device_ and protocol_ change only under it.
    std::mutex useMutex_;
    std::condition_variable exchangesDone_;
    int exchangesInProgress_ = 0;
    bool closing_ = false;
    std::atomic<bool> abortExchange_{false};
};
