/*
 * Checks replies and seals frames with a checksum in the last byte. The scrambler is optional, and
 * without one the encrypt and decrypt calls leave the frame as it is.
 */
#include "HidDevice/Protocol/Protocol.h"

#include "HidDevice/LogError.h"
#include "HidDevice/Protocol/FrameChecksum.h"

CProtocol::CProtocol(ICommEncrypt* scrambler) : frameLength_(kFrameLength), scrambler_(scrambler) {}

bool CProtocol::CheckReply(const uint8_t* frame, int expectedCode) const
{
    // Keeps the low byte, so a code of 0x100 (command 0xFF plus 1) is expected as 0x00.
    const uint8_t expected = static_cast<uint8_t>(expectedCode & 0xFF);
    const uint8_t last = frame[frameLength_ - 1];
    const uint8_t computed = FrameChecksum(frame, static_cast<size_t>(frameLength_ - 1));
    // Tested first, because the code and status bytes mean nothing in a damaged frame.
    if (last != computed) {
        LogError("CheckReply error: reply crc 0x%02x != 0x%02x  cmd=0x%02x", last, computed, frame[kFrameCommand]);
        return false;
    }
    if (frame[kFrameCommand] != expected) {
        LogError("CheckReply error: reply cmd 0x%02x != 0x%02x", frame[kFrameCommand], expected);
        return false;
    }
    if (frame[kFrameStatus] != kReplyStatusOk) {
        LogError("CheckReply error: reply falg 0x%02x != 0x%02x  cmd=0x%02x", frame[kFrameStatus], kReplyStatusOk,
                 frame[kFrameCommand]);
        return false;
    }
    return true;
}

void CProtocol::SetChecksum(uint8_t* frame) const
{
    // Covers bytes 0 to 38, so it must follow the last change to them; the old checksum byte does
    // not count.
    frame[frameLength_ - 1] = FrameChecksum(frame, static_cast<size_t>(frameLength_ - 1));
}

void CProtocol::EncryptFrame(uint8_t* frame) const
{
    if (scrambler_)
        scrambler_->Encrypt(frame);
}

void CProtocol::DecryptFrame(uint8_t* frame) const
{
    if (scrambler_)
        scrambler_->Decrypt(frame);
}

int CProtocol::GetFrameLength() const { return frameLength_; }
