#include "HidDevice/DeviceManager/DeviceManager.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "HidDevice/Device/ICommunicateDevice.h"
#include "HidDevice/LogError.h"
#include "HidDevice/Protocol/ICommProtocol.h"

namespace {
constexpr uint32_t kRecvStopWaitMs = 3000;
constexpr int kReadFailurePauseMs = 200;
constexpr int kSendNotReceiveWrites = 5;
} // namespace

// A thread that does not start shows in HasReceiveThread, which the builder checks.
CDeviceManager::CDeviceManager() { (void)recvThread_.Start(this); }

CDeviceManager::~CDeviceManager()
{
    if (device_)
        Close();
    recvThread_.Stop();
}

bool CDeviceManager::IsOpen() { return device_ && device_->IsOpen(); }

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
    running_.store(1);
    recvThread_.Resume();
    protocol->OnAttach(this);
    return true;
}

void CDeviceManager::Close()
{
    recvStopped_.Reset();
    // Only a receive loop that was let go can be waited for.
    const bool loopRunning = running_.exchange(0) == 1;
    {
        std::lock_guard lock(useMutex_);
        closing_ = true;
    }
    abortExchange_.store(true);
    replyArrived_.Set();
    if (device_)
        device_->CancelRead();
    if (loopRunning && !recvStopped_.Wait(kRecvStopWaitMs)) {
        // The loop is not in a read (CancelRead is never lost), so it ends
        // soon; the device must not go away under it.
        LogError("receive loop did not stop within %u ms; waiting for it", kRecvStopWaitMs);
        (void)recvStopped_.Wait(kWaitForever); // returns only once set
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
}

bool CDeviceManager::BeginExchange(ICommunicateDevice*& device, ICommProtocol*& protocol)
{
    std::lock_guard lock(useMutex_);
    if (!device_ || !protocol_ || closing_)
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

void CDeviceManager::ClearPendingReply()
{
    QvLock::Guard guard(lock_);
    pendingReplyCode_ = 0;
    pendingEvent_ = nullptr;
    pendingBuffer_ = nullptr;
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
    replyArrived_.Reset();
    const uint8_t replyCode = static_cast<uint8_t>(request[0] + 1);
    {
        QvLock::Guard guard(lock_);
        pendingReplyCode_ = replyCode;
        pendingEvent_ = &replyArrived_;
        pendingBuffer_ = reply;
    }

    bool received = false;
    for (int attempt = 0; attempt < attempts && !abortExchange_.load(); ++attempt) {
        if (!device->Write(request, frameLength)) {
            LogError("Send failed. cmd=0x%02x", request[0]);
            continue;
        }
        if (replyArrived_.Wait(timeoutMs) && !abortExchange_.load() && protocol->CheckReply(reply, replyCode)) {
            received = true;
            break;
        }
        LogError("WaitTimeout. cmd=0x%02x", request[0]);
    }
    ClearPendingReply();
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
        sent = device->Write(frame, protocol->GetFrameLength());
        if (!sent)
            LogError("send failed. cmd=0x%02x", frame[0]);
    }
    EndExchange();
    return sent;
}

void CDeviceManager::RecvThreadProc()
{
    ICommunicateDevice* device = device_;
    ICommProtocol* protocol = protocol_;
    if (!device || !protocol) {
        recvStopped_.Set();
        return;
    }
    const size_t frameLength = static_cast<size_t>(protocol->GetFrameLength());
    while (running_.load() == 1) {
        const uint8_t* data = nullptr;
        const bool ok = device->Read(&data, kWaitForever);
        if (running_.load() == 0)
            break;
        if (ok && data) {
            bool delivered = false;
            {
                QvLock::Guard guard(lock_);
                if (pendingReplyCode_ != 0 && pendingReplyCode_ == data[0] && pendingBuffer_) {
                    std::memcpy(pendingBuffer_, data, frameLength);
                    pendingEvent_->Set();
                    delivered = true;
                }
            }
            if (!delivered)
                protocol->OnUnsolicitedFrame(data);
        } else if (!ok) {
            LogError(" CDeviceManager::RecvThreadProc() -- read return %d", 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(kReadFailurePauseMs));
        }
    }
    recvStopped_.Set();
}
