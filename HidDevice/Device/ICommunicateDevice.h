#pragma once

#include <cstdint>

// Byte-block access to one device: open, one output report per Write, one
// input report per Read. Reports lead with a report-ID byte (always 0) that
// callers never see: they pass and get the payload after it.

// How a Read ended.
enum class DeviceRead {
    Report,   // one input report arrived
    Woken,    // CancelRead; no report
    TimedOut, // the time-out passed without a report
    Gone,     // the device went away (unplugged): it will not answer again
    Failed,   // any other failure, or the device is not open
};

class ICommunicateDevice {
public:
    virtual ~ICommunicateDevice() = default;

    virtual bool IsOpen() const = 0;
    [[nodiscard]] virtual bool OpenDevice() = 0;
    virtual void CloseDevice() = 0;
    // Sends length bytes (1 .. output payload size) as one output report,
    // waiting up to timeoutMs (kWaitForever: without limit) for the device to
    // take it.
    [[nodiscard]] virtual bool Write(const uint8_t* data, int length, uint32_t timeoutMs) = 0;
    // Waits up to timeoutMs (kWaitForever: without limit; 0: only looks) for
    // one input report; on Report *out (when out is given) points to its
    // payload, valid until the next Read or CloseDevice.
    [[nodiscard]] virtual DeviceRead Read(const uint8_t** out, uint32_t timeoutMs) = 0;
    // Makes a waiting Read return Woken at once (or the next one, when none
    // waits).
    virtual void CancelRead() = 0;
    // Payload bytes of one input / output report; -1 while closed.
    [[nodiscard]] virtual int GetInputPayloadSize() const = 0;
    [[nodiscard]] virtual int GetOutputPayloadSize() const = 0;
};
