#include "HidDevice/DeviceManager/DeviceManager.h"

#include <cstring>
#include <thread>

#include "HidDevice/Device/ICommunicateDevice.h"
#include "HidDevice/LogError.h"
#include "HidDevice/Protocol/ICommProtocol.h"

namespace {
constexpr auto kRecvStopWait = std::chrono::milliseconds(3000);
constexpr int kReadFailurePauseMs = 200;
constexpr int kSendNotReceiveWrites = 5;
constexpr uint32_t kSendNotReceiveWriteTimeoutMs = 1000;

std::chrono::steady_clock::duration Ms(uint32_t timeoutMs)
{
    return timeoutMs == kWaitForever ? std::chrono::hours(24 * 365) : std::chrono::milliseconds(timeoutMs);
}
} // namespace

// A thread that does not start shows in HasReceiveThread, which the builder checks.
CDeviceManager::CDeviceManager() { (void)recvThread_.Start(this); }

CDeviceManager::~CDeviceManager()
{
    if (device_)
        Close();
    // Joined here because recvThread_ is declared first and so destroyed last, after the events
    // and locks its thread uses.
    recvThread_.Stop();
}

bool CDeviceManager::IsOpen() { return !lost_.load() && device_ && device_->IsOpen(); }

bool CDeviceManager::Open(ICommunicateDevice* device, ICommProtocol* protocol)
{
    if (!device || !protocol)
        return false;
    if (device_)
        Close();
    {
        std::lock_guard lock(useMutex_);
        device_ = device;
        protocol_ = protocol;
    }
    if (!device->IsOpen() && !device->OpenDevice()) {
        std::lock_guard lock(useMutex_);
        device_ = nullptr;
        protocol_ = nullptr;
        return false;
    }
    if (device->GetOutputPayloadSize() != protocol->GetFrameLength()) {
        Close();
        return false;
    }
    {
        std::lock_guard lock(slotMutex_);
        loopRunning_ = true;
    }
    running_.store(1);
    recvThread_.Resume();
    protocol->OnAttach(this);
    return true;
}

void CDeviceManager::Close()
{
    running_.store(0);
    {
        std::lock_guard lock(useMutex_);
        closing_ = true;
    }
    abortExchange_.store(true);
    {
        std::lock_guard lock(slotMutex_);
        slotChanged_.notify_all();
    }
    if (device_)
        device_->CancelRead();
    {
        std::unique_lock lock(slotMutex_);
        if (!slotChanged_.wait_for(lock, kRecvStopWait, [this] { return !loopRunning_; })) {
            // The loop is not in a read (CancelRead is never lost), so it
            // ends soon; the device must not go away under it.
            LogError("receive loop did not stop within %u ms; waiting for it",
                     static_cast<unsigned>(kRecvStopWait.count()));
            slotChanged_.wait(lock, [this] { return !loopRunning_; });
        }
    }
    std::unique_lock lock(useMutex_);
    exchangesDone_.wait(lock, [this] { return exchangesInProgress_ == 0; });
    if (device_) {
        device_->CloseDevice();
        device_ = nullptr;
    }
    if (protocol_) {
        protocol_->OnDetach();
        protocol_ = nullptr;
    }
    closing_ = false;
    abortExchange_.store(false);
    lost_.store(false);
}

bool CDeviceManager::BeginExchange(ICommunicateDevice*& device, ICommProtocol*& protocol)
{
    std::lock_guard lock(useMutex_);
    if (!device_ || !protocol_ || closing_ || lost_.load())
        return false;
    device = device_;
    protocol = protocol_;
    ++exchangesInProgress_;
    return true;
}

void CDeviceManager::EndExchange()
{
    // Notified under the lock: once Close sees no exchange, this thread is
    // done with the manager's members.
    std::lock_guard lock(useMutex_);
    --exchangesInProgress_;
    exchangesDone_.notify_all();
}

bool CDeviceManager::DrainInput(ICommunicateDevice& device, uint32_t timeoutMs)
{
    uint64_t wanted = 0;
    {
        std::lock_guard lock(slotMutex_);
        wanted = ++drainWanted_;
    }
    device.CancelRead(); // the loop looks at the queue once more, then waits again
    std::unique_lock lock(slotMutex_);
    return slotChanged_.wait_for(lock, Ms(timeoutMs), [&] { return drained_ >= wanted || Stopping(); }) && !Stopping();
}

void CDeviceManager::WaitOutOwedReplies(Clock::time_point lastSend, uint32_t timeoutMs)
{
    std::unique_lock lock(slotMutex_);
    phase_ = SlotPhase::WaitingOut;
    if (repliesSeen_ >= sends_)
        return;
    const Clock::time_point until = timeoutMs == kWaitForever ? Clock::now() : lastSend + 2 * Ms(timeoutMs);
    slotChanged_.wait_until(lock, until, [this] { return repliesSeen_ >= sends_ || Stopping(); });
}

bool CDeviceManager::SendAndReceive(uint8_t* request, uint8_t* reply, int attempts, uint32_t timeoutMs)
{
    ICommunicateDevice* device = nullptr;
    ICommProtocol* protocol = nullptr;
    if (!request || !reply || !BeginExchange(device, protocol))
        return false;

    const int frameLength = protocol->GetFrameLength();
    protocol->EncryptFrame(request);
    protocol->SetChecksum(request);
    std::memset(reply, 0, static_cast<size_t>(frameLength));
    const uint8_t replyCode = static_cast<uint8_t>(request[0] + 1);
    {
        std::lock_guard lock(slotMutex_);
        phase_ = SlotPhase::Draining;
        pendingReplyCode_ = replyCode;
        pendingBuffer_ = reply;
        replyReady_ = false;
        sends_ = 0;
        repliesSeen_ = 0;
    }
    if (attempts > 0 && !DrainInput(*device, timeoutMs) && !Stopping())
        LogError("input not emptied before cmd=0x%02x", request[0]);

    bool received = false;
    Clock::time_point lastSend = Clock::now();
    for (int attempt = 0; attempt < attempts && !Stopping(); ++attempt) {
        {
            std::lock_guard lock(slotMutex_);
            phase_ = SlotPhase::Accepting;
            ++sends_;
        }
        if (!device->Write(request, frameLength, timeoutMs)) {
            std::lock_guard lock(slotMutex_);
            --sends_; // nothing went out, nothing is owed
            LogError("Send failed. cmd=0x%02x", request[0]);
            continue;
        }
        lastSend = Clock::now();
        bool ready = false;
        {
            std::unique_lock lock(slotMutex_);
            ready = slotChanged_.wait_until(lock, lastSend + Ms(timeoutMs), [this] {
                return replyReady_ || Stopping();
            }) && !Stopping();
        }
        // While replyReady_ is set the receive thread leaves the buffer alone.
        if (ready && protocol->CheckReply(reply, replyCode)) {
            received = true;
            break;
        }
        {
            std::lock_guard lock(slotMutex_);
            replyReady_ = false;
        }
        LogError("WaitTimeout. cmd=0x%02x", request[0]);
    }
    if (received)
        WaitOutOwedReplies(lastSend, timeoutMs);
    {
        std::lock_guard lock(slotMutex_);
        phase_ = SlotPhase::Idle;
        pendingReplyCode_ = 0;
        pendingBuffer_ = nullptr;
        replyReady_ = false;
    }
    if (received)
        protocol->EncryptFrame(reply);
    EndExchange();
    return received;
}

bool CDeviceManager::SendNotReceive(uint8_t* frame)
{
    ICommunicateDevice* device = nullptr;
    ICommProtocol* protocol = nullptr;
    if (!frame || !BeginExchange(device, protocol))
        return false;
    protocol->EncryptFrame(frame);
    protocol->SetChecksum(frame);
    bool sent = false;
    for (int i = 0; i < kSendNotReceiveWrites && !sent; ++i) {
        sent = device->Write(frame, protocol->GetFrameLength(), kSendNotReceiveWriteTimeoutMs);
        if (!sent)
            LogError("send failed. cmd=0x%02x", frame[0]);
    }
    EndExchange();
    return sent;
}

void CDeviceManager::Deliver(ICommProtocol& protocol, const uint8_t* data, size_t frameLength)
{
    {
        std::lock_guard lock(slotMutex_);
        if (phase_ != SlotPhase::Idle && data[0] == pendingReplyCode_) {
            if (phase_ != SlotPhase::Draining)
                ++repliesSeen_;
            if (phase_ == SlotPhase::Accepting && !replyReady_) {
                std::memcpy(pendingBuffer_, data, frameLength);
                replyReady_ = true;
            }
            slotChanged_.notify_all();
            return;
        }
    }
    protocol.OnUnsolicitedFrame(data);
}

void CDeviceManager::OnLost(ICommunicateDevice& device)
{
    LogError("device gone; closing it");
    lost_.store(true);
    {
        std::lock_guard lock(slotMutex_);
        slotChanged_.notify_all();
    }
    device.CloseDevice();
    if (lostHandler_)
        lostHandler_();
}

void CDeviceManager::EndReceiveLoop()
{
    std::lock_guard lock(slotMutex_);
    loopRunning_ = false;
    slotChanged_.notify_all();
}

void CDeviceManager::RecvThreadProc()
{
    ICommunicateDevice* device = device_;
    ICommProtocol* protocol = protocol_;
    if (!device || !protocol) {
        EndReceiveLoop();
        return;
    }
    const size_t frameLength = static_cast<size_t>(protocol->GetFrameLength());
    while (running_.load() == 1) {
        uint64_t wanted = 0;
        {
            std::lock_guard lock(slotMutex_);
            wanted = drainWanted_ > drained_ ? drainWanted_ : 0;
        }
        const uint8_t* data = nullptr;
        // With a drain wanted, only look: a time-out means the queue is empty.
        const DeviceRead result = device->Read(&data, wanted != 0 ? 0 : kWaitForever);
        if (running_.load() == 0)
            break;
        switch (result) {
        case DeviceRead::Report: Deliver(*protocol, data, frameLength); break;
        case DeviceRead::TimedOut:
            if (wanted != 0) {
                std::lock_guard lock(slotMutex_);
                drained_ = wanted;
                slotChanged_.notify_all();
            }
            break;
        case DeviceRead::Woken: break;
        case DeviceRead::Gone:
            OnLost(*device);
            EndReceiveLoop();
            return;
        case DeviceRead::Failed:
            LogError(" CDeviceManager::RecvThreadProc() -- read return %d", 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(kReadFailurePauseMs));
            break;
        }
    }
    EndReceiveLoop();
}
