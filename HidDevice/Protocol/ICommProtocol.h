#pragma once

#include <cstdint>

class ICommDeviceMgmt;

// The rules of the frame exchanged with the device, and the hooks through
// which the device manager tells the protocol about its device. Frames are
// GetFrameLength() bytes long.
class ICommProtocol {
public:
    virtual ~ICommProtocol() = default;

    // Whether a received frame is a valid reply with the given code (low 8
    // bits used). Logs why when it is not.
    [[nodiscard]] virtual bool CheckReply(const uint8_t* frame, int expectedCode) const = 0;
    // Stores the checksum of the frame's other bytes in its last byte.
    virtual void SetChecksum(uint8_t* frame) const = 0;
    virtual void EncryptFrame(uint8_t* frame) const = 0;
    virtual void DecryptFrame(uint8_t* frame) const = 0;
    // A frame the device sent that answers no waiting request. Called on the
    // receive thread.
    virtual void OnUnsolicitedFrame(const uint8_t* frame) = 0;
    // The manager opened a device with this protocol / closed it again.
    virtual void OnAttach(ICommDeviceMgmt* manager) = 0;
    virtual void OnDetach() = 0;
    virtual int GetFrameLength() const = 0;
};
