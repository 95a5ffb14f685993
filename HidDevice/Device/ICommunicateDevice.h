#pragma once

#include <cstdint>

// Byte-block access to one device: open, one output report per Write, one
// input report per Read. Reports lead with a report-ID byte (always 0) that
// callers never see: they pass and get the payload after it.
class ICommunicateDevice {
public:
    virtual ~ICommunicateDevice() = default;

    virtual bool IsOpen() const = 0;
    [[nodiscard]] virtual bool OpenDevice() = 0;
    virtual void CloseDevice() = 0;
    // Sends length bytes (1 .. output payload size) as one output report.
    [[nodiscard]] virtual bool Write(const uint8_t* data, int length) = 0;
    // Waits up to timeoutMs (kWaitForever: without limit) for one input
    // report; on success *out (when out is given) points to its payload,
    // valid until the next Read or CloseDevice.
    [[nodiscard]] virtual bool Read(const uint8_t** out, uint32_t timeoutMs) = 0;
    // Makes a waiting Read return true at once although no report arrived.
    virtual void CancelRead() = 0;
    // Payload bytes of one input / output report; -1 while closed.
    [[nodiscard]] virtual int GetInputPayloadSize() const = 0;
    [[nodiscard]] virtual int GetOutputPayloadSize() const = 0;
};
