#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Access to HID device interfaces: enumeration, opening, report lengths, and
// one-report reads and writes. The device link talks to devices only through
// these interfaces, so the kernel's hidraw nodes (CreateLinuxHidBackend) and
// the device simulator (tools/jt6sim) are interchangeable.
namespace jt6os {

// One HID interface present in the system.
struct HidInterfaceInfo {
    // Names the interface and carries its ids: "/dev/hidraw3#VID_34B7&PID_0A06"
    // (see HidInterfacePath.h).
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

// Report lengths in bytes, each counting the report-ID byte that leads every
// report (0 for devices without numbered reports). A length is 0 when the
// device has no report of that kind.
struct HidReportLengths {
    int input = 0;
    int output = 0;
};

enum class HidAccess { Read, Write, ReadWrite };

enum class HidReadStatus {
    Report,   // one input report arrived
    Woken,    // Wake() was called; no report
    TimedOut, // the time-out passed without a report
    Failed,   // the device failed or went away (error ENODEV); see error
};

struct HidReadResult {
    HidReadStatus status = HidReadStatus::Failed;
    int length = 0; // bytes of the report, report-ID byte included (Report only)
    int error = 0;  // errno value (Failed only)
};

// No limit for ReadReport.
inline constexpr int kHidWaitForever = -1;

// One opened HID interface. ReadReport and WriteReport may run on different
// threads at the same time; Wake may be called from any thread.
class IHidHandle {
public:
    virtual ~IHidHandle() = default;

    // The report lengths of the interface. False when they cannot be learned
    // (the report descriptor is unreadable or malformed), with error set.
    [[nodiscard]] virtual bool GetReportLengths(HidReportLengths& lengths, int& error) = 0;

    // Writes one output report. report[0] is the report ID (0 for devices
    // without numbered reports), followed by the report's bytes. Waits up to
    // timeoutMs (kHidWaitForever: without limit) for the device to take it.
    // Returns 0 on success, ETIMEDOUT when the time-out passed, else the errno
    // value (ENODEV: the device is gone).
    [[nodiscard]] virtual int WriteReport(const uint8_t* report, int length, int timeoutMs) = 0;

    // Reads one input report into buffer: buffer[0] receives the report ID (0
    // for devices without numbered reports), then the report's bytes; a report
    // longer than capacity is cut. Waits up to timeoutMs (kHidWaitForever:
    // without limit).
    [[nodiscard]] virtual HidReadResult ReadReport(uint8_t* buffer, int capacity, int timeoutMs) = 0;

    // Ends the ReadReport in progress with Woken; when none is in progress,
    // the next one returns Woken at once. Thread-safe.
    virtual void Wake() = 0;
};

using HidInterfaceVisitor = std::function<void(const HidInterfaceInfo&)>;

class IHidBackend {
public:
    virtual ~IHidBackend() = default;

    // Calls visit for every HID interface present, in a stable order. False
    // when the enumeration stopped early, with error set (ENOMEM when memory
    // ran out); the interfaces visited until then stand.
    [[nodiscard]] virtual bool Enumerate(const HidInterfaceVisitor& visit, int& error) = 0;

    // Opens the interface named by path (as HidInterfaceInfo::path). Returns
    // nullptr with error set when it cannot be opened.
    [[nodiscard]] virtual std::unique_ptr<IHidHandle> Open(std::string_view path, HidAccess access, int& error) = 0;
};

// The backend of the kernel's hidraw interface (libudev enumeration).
[[nodiscard]] std::unique_ptr<IHidBackend> CreateLinuxHidBackend();

} // namespace jt6os
