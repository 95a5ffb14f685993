#pragma once

#include <cstdint>

class ICommunicateDevice;
class ICommProtocol;

// Request/reply exchanges with one attached device under one protocol.
class ICommDeviceMgmt {
public:
    virtual ~ICommDeviceMgmt() = default;

    virtual bool IsOpen() = 0;
    // Attaches (and opens, if needed) the device with the protocol. Both are
    // borrowed until Close.
    [[nodiscard]] virtual bool Open(ICommunicateDevice* device, ICommProtocol* protocol) = 0;
    virtual void Close() = 0;
    // Sends request (one frame, checksum added in place) and waits up to
    // timeoutMs per attempt for the frame whose first byte is request[0] + 1,
    // which is copied into reply (one frame). Up to attempts sends.
    [[nodiscard]] virtual bool SendAndReceive(uint8_t* request, uint8_t* reply, int attempts, uint32_t timeoutMs) = 0;
    // Sends frame (checksum added in place) without waiting for a reply.
    [[nodiscard]] virtual bool SendNotReceive(uint8_t* frame) = 0;
    // The receive loop; runs on the receive thread until Close.
    virtual void RecvThreadProc() = 0;
};
