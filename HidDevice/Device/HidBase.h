#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "HidDevice/Device/ICommunicateDevice.h"
#include "platform/os/HidBackend.h"

// Most paths EnumDevices stores.
inline constexpr int kMaxFoundDevices = 10;
// Longest device path kept, in bytes.
inline constexpr int kMaxDevicePathLength = 259;

using HidPathList = std::array<std::string, kMaxFoundDevices>;

// A matching interface that did not open, and why (errno value).
struct HidOpenFailure {
    std::string path;
    int error = 0;
};

// Counts the HID interfaces of backend whose vendor and product id both
// match, and stores the paths of the first kMaxFoundDevices of them into
// paths (when given) in enumeration order. An interface that cannot be opened
// for reading and writing (for example because another program holds it) is
// neither stored nor counted, and says nothing; it is added to failures when
// given. When the enumeration breaks off, the failure is logged and the count
// reached so far is returned.
int EnumDevices(jt6os::IHidBackend& backend, HidPathList* paths, uint16_t vendorId, uint16_t productId,
                std::vector<HidOpenFailure>* failures = nullptr);

// One HID interface, reached through a backend. The path is opened twice,
// for writing and for reading, so one Write and one Read can run on two
// threads together. Open and close belong to one thread at a time (the UI
// thread, or the receive loop closing a device that went away).
//
// Writes are synchronous: Write returns once the report has been handed to
// the device or its time-out has passed, so the write buffer is never reused
// while a report is in flight. IsOpen may be asked from any thread. CloseDevice first wakes a Read in progress, then
// waits for the Read and any Write in progress to leave the handles before it releases them, so closing from another
// thread never pulls a handle from under a transfer.
class CHidBase final : public ICommunicateDevice {
public:
    static constexpr int kReportBufferSize = 128;

    // The backend is borrowed and must outlive the object. The path is cut to
    // kMaxDevicePathLength bytes.
    CHidBase(jt6os::IHidBackend& backend, std::string_view path);
    ~CHidBase() override;

    CHidBase(const CHidBase&) = delete;
    CHidBase& operator=(const CHidBase&) = delete;

    bool IsOpen() const override;
    [[nodiscard]] bool OpenDevice() override;
    void CloseDevice() override;
    [[nodiscard]] bool Write(const uint8_t* data, int length, uint32_t timeoutMs) override;
    [[nodiscard]] DeviceRead Read(const uint8_t** out, uint32_t timeoutMs) override;
    void CancelRead() override;
    [[nodiscard]] int GetInputPayloadSize() const override;
    [[nodiscard]] int GetOutputPayloadSize() const override;

    const std::string& GetPath() const { return path_; }

private:
    jt6os::IHidBackend& backend_;
    const std::string path_;
    std::unique_ptr<jt6os::IHidHandle> writeHandle_;
    std::unique_ptr<jt6os::IHidHandle> readHandle_;
    int inputReportLength_ = 0;
    int outputReportLength_ = 0;
    // Held by Write and Read while they use their handle and buffer.
    std::mutex writeMutex_;
    std::mutex readMutex_;
    // Held while the handles are set or released, and by CancelRead (which
    // cannot wait for a Read to end), so that any thread may wake a Read.
    std::mutex handleMutex_;
    // Set while CloseDevice waits for the handles, so that a Read arriving
    // then gives up at once instead of waiting on a handle about to go.
    std::atomic<bool> closing_{false};
    std::atomic<bool> open_{false};
    uint8_t readBuffer_[kReportBufferSize] = {};
    uint8_t writeBuffer_[kReportBufferSize] = {};
};
