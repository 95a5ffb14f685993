#pragma once

#include <memory>
#include <optional>

#include "platform/os/HidBackend.h"
#include "platform/os/HidReportDescriptor.h"

namespace jt6os {

// One open hidraw node, used without blocking: reads wait in poll() on the
// node and on an eventfd that Wake() signals, so a blocked read is woken at
// once; writes wait in poll() for the node to take the report, up to their
// time-out. End of file and a hang-up read as ENODEV (the device is gone). The wake-up stays
// signalled until a read has seen it: a Wake() that comes just before the read
// starts is not lost.
//
// Report IDs follow the kernel's rules: a write always passes the report-ID
// byte (0 for devices without numbered reports, which the kernel strips before
// the report goes out); a read of such a device returns the report without an
// ID byte, so a 0 is prepended to match the numbered form.
class HidrawHandle final : public IHidHandle {
public:
    // Takes ownership of fd (any descriptor with hidraw's one-message-per-read
    // semantics; it is switched to non-blocking mode). layout is the device's report layout, or nullopt when it
    // could not be read (GetReportLengths then fails with descriptorError).
    // Returns nullptr, with fd closed and error set, when the wake-up cannot
    // be created.
    [[nodiscard]] static std::unique_ptr<HidrawHandle> Adopt(int fd, std::optional<HidReportLayout> layout,
                                                             int descriptorError, int& error);
    ~HidrawHandle() override;

    HidrawHandle(const HidrawHandle&) = delete;
    HidrawHandle& operator=(const HidrawHandle&) = delete;

    [[nodiscard]] bool GetReportLengths(HidReportLengths& lengths, int& error) override;
    [[nodiscard]] int WriteReport(const uint8_t* report, int length, int timeoutMs) override;
    [[nodiscard]] HidReadResult ReadReport(uint8_t* buffer, int capacity, int timeoutMs) override;
    void Wake() override;

private:
    HidrawHandle(int fd, int wakeFd, std::optional<HidReportLayout> layout, int descriptorError);

    int fd_;
    int wakeFd_;
    std::optional<HidReportLayout> layout_;
    int descriptorError_;
};

} // namespace jt6os
