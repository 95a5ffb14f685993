#pragma once

#include "HidDevice/Protocol/ICommEncrypt.h"
#include "HidDevice/Protocol/ICommProtocol.h"

// Frame layout, in both directions.
inline constexpr int kFrameLength = 40;
inline constexpr int kFrameCommand = 0; // command code; reply code = command + 1
inline constexpr int kFrameArg1 = 1;
inline constexpr int kFrameArg2 = 2;
inline constexpr int kFrameStatus = 3;    // 0 in requests; 0xFF in an accepted reply
inline constexpr int kFramePayload = 4;   // 35 bytes
inline constexpr int kFrameChecksum = 39; // over bytes 0..38
inline constexpr uint8_t kReplyStatusOk = 0xFF;

// The 40-byte frame with its checksum. Holds no mutable state, so every
// operation may be called from any thread. The command layer derives from it
// and supplies the three device hooks.
class CProtocol : public ICommProtocol {
public:
    // scrambler is borrowed; without one, frames travel unchanged.
    explicit CProtocol(ICommEncrypt* scrambler = nullptr);

    // Tests, in order, the checksum, the reply code and the status flag; the
    // first that fails is logged and makes the result false.
    [[nodiscard]] bool CheckReply(const uint8_t* frame, int expectedCode) const override;
    void SetChecksum(uint8_t* frame) const override;
    void EncryptFrame(uint8_t* frame) const override;
    void DecryptFrame(uint8_t* frame) const override;
    int GetFrameLength() const override;

private:
    const int frameLength_;
    ICommEncrypt* const scrambler_;
};
