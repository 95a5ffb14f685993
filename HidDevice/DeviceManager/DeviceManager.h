#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "HidDevice/DeviceManager/DataRecvThread.h"
#include "HidDevice/DeviceManager/ICommDeviceMgmt.h"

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
// Which reply answers which request. A reply is matched by its code alone
// (request code + 1): the device's other reply bytes carry nothing to tell
// one block's acknowledgement from another's. So that a stray reply can
// never stand for a request the device did not get:
// - Before the first send of an exchange, the receive thread empties the
//   input queue; what it finds there was sent before the request and is
//   discarded, and so is every reply that comes while no request waits.
// - The slot takes one reply at a time and the receive thread copies into
//   the caller's buffer only while the slot is free, so the requesting
//   thread reads and checks a reply nobody writes to.
// - After an exchange that sent more than once, the replies the earlier
//   sends may still owe are waited for (up to twice the attempt's time-out
//   after the last send) and discarded, before the next request goes out.
// A reply later than that cannot be told from the next request's.
//
// Closing during an exchange: every exchange registers itself, under a
// mutex, before it uses the device, and Close marks the manager as closing,
// wakes the waiting exchange (which then fails at once without a further
// attempt), and waits until no exchange uses the device before it closes and
// forgets it. An exchange that starts while Close runs fails at once. So the
// sending thread never touches a device after Close has returned, and the
// device's owner may destroy it then.
//
// A device that goes away (a read ends with "gone": the node reported
// ENODEV or end of file) is lost: the receive loop closes it and ends,
// logging once, exchanges fail at once, IsOpen is false, and the lost
// handler runs (on the receive thread) so that the owner can run its
// removal recovery even when no removal notice comes. Close still detaches
// it.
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

    // Called on the receive thread when the open device is lost. Set it
    // while no device is open.
    void SetLostHandler(std::function<void()> handler) { lostHandler_ = std::move(handler); }
    // Whether the attached device was lost (reset by Close).
    bool IsLost() const { return lost_.load(); }

    bool IsOpen() override;
    // Fails when the device cannot be opened or its output payload is not one
    // frame long (the device is then closed again).
    [[nodiscard]] bool Open(ICommunicateDevice* device, ICommProtocol* protocol) override;
    void Close() override;
    [[nodiscard]] bool SendAndReceive(uint8_t* request, uint8_t* reply, int attempts, uint32_t timeoutMs) override;
    [[nodiscard]] bool SendNotReceive(uint8_t* frame) override;
    void RecvThreadProc() override;

private:
    using Clock = std::chrono::steady_clock;
    // What the pending slot does with a frame of its code.
    enum class SlotPhase {
        Idle,      // no request: the code is 0
        Draining,  // before the first send: discarded as stale
        Accepting, // a send waits: copied when the slot is free
        WaitingOut // the exchange is over: counted and discarded
    };

    // Registers an exchange; false (nothing registered) when nothing is
    // attached, the device is lost or Close runs.
    [[nodiscard]] bool BeginExchange(ICommunicateDevice*& device, ICommProtocol*& protocol);
    void EndExchange();
    // Has the receive thread empty the input queue; false when it did not
    // within timeoutMs.
    bool DrainInput(ICommunicateDevice& device, uint32_t timeoutMs);
    void WaitOutOwedReplies(Clock::time_point lastSend, uint32_t timeoutMs);
    // On the receive thread: one frame read from the device.
    void Deliver(ICommProtocol& protocol, const uint8_t* data, size_t frameLength);
    void OnLost(ICommunicateDevice& device);
    void EndReceiveLoop();
    bool Stopping() const { return abortExchange_.load() || lost_.load(); }

    CDataRecvThread recvThread_;
    ICommunicateDevice* device_ = nullptr;
    ICommProtocol* protocol_ = nullptr;
    std::function<void()> lostHandler_;

    // The pending reply slot and the drain hand-shake, guarded by slotMutex_.
    std::mutex slotMutex_;
    std::condition_variable slotChanged_;
    SlotPhase phase_ = SlotPhase::Idle;
    uint8_t pendingReplyCode_ = 0;
    uint8_t* pendingBuffer_ = nullptr;
    bool replyReady_ = false; // pendingBuffer_ holds a reply not yet taken
    int sends_ = 0;           // sends of the exchange so far
    int repliesSeen_ = 0;     // frames of its code since the first send
    uint64_t drainWanted_ = 0;
    uint64_t drained_ = 0;
    bool loopRunning_ = false;

    std::atomic<int> running_{0};
    std::atomic<bool> lost_{false};

    // Exchanges in progress and the closing mark, guarded by useMutex_;
    // device_ and protocol_ change only under it.
    std::mutex useMutex_;
    std::condition_variable exchangesDone_;
    int exchangesInProgress_ = 0;
    bool closing_ = false;
    std::atomic<bool> abortExchange_{false};
};
