/*
 * Pins the 40-byte frame rules: byte 39 is the checksum of bytes 0-38, and a reply must pass the
 * checksum, code and flag tests in that order. TestProtocol makes CProtocol usable without a
 * device, and WithChecksum completes hand-written frames so that a test fails only for the byte it
 * means to spoil. LogCapture supplies the refusal messages that show which test failed first.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "HidDevice/Protocol/FrameChecksum.h"
#include "HidDevice/Protocol/Protocol.h"
#include "LogCapture.h"

namespace {

using Frame = std::array<uint8_t, 40>;

// The protocol's frame rules with inert device hooks.
class TestProtocol final : public CProtocol {
public:
    using CProtocol::CProtocol;
    void OnUnsolicitedFrame(const uint8_t*) override {}
    void OnAttach(ICommDeviceMgmt*) override {}
    void OnDetach() override {}
};

// Works on its own copy and replaces byte 39 whatever it held; bytes 0-38 must be final before the
// call.
Frame WithChecksum(Frame frame)
{
    frame[39] = FrameChecksum(frame.data(), 39);
    return frame;
}

} // namespace

TEST(FrameChecksum, TableIsLinearOverXorFromItsSingleBitValues)
{
    const uint8_t bitValues[8] = {0x31, 0x62, 0xC4, 0x88, 0x21, 0x73, 0xE6, 0xCC};
    // Entry i is the XOR of the values of its set bits, so index 3 must be 0x31 ^ 0x62 = 0x53 and
    // index 0 must be 0.
    for (int i = 0; i < 256; ++i) {
        uint8_t expected = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (i & (1 << bit))
                expected ^= bitValues[bit];
        EXPECT_EQ(FrameChecksumTable[i], expected) << "index " << i;
    }
}

TEST(FrameChecksum, WorkedValues)
{
    EXPECT_EQ(FrameChecksum(reinterpret_cast<const uint8_t*>("abc"), 3), 0xB9);
    const uint8_t zeros[39] = {};
    // Zeros do not sum to zero, so a frame of 40 zero bytes has a wrong checksum.
    EXPECT_EQ(FrameChecksum(zeros, sizeof zeros), 0xFF);

    TestProtocol protocol;
    Frame begin{0x92, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x64, 0x00};
    // A leftover value in byte 39 must be overwritten and must not feed into the new checksum.
    begin[39] = 0x77;
    const Frame before = begin;
    protocol.SetChecksum(begin.data());
    EXPECT_EQ(begin[39], 0xF5);
    EXPECT_EQ(std::memcmp(begin.data(), before.data(), 39), 0) << "bytes 0-38 unchanged";

    LogCapture log;
    const Frame reply = WithChecksum({0x93, 0x00, 0x00, 0xFF});
    EXPECT_EQ(reply[39], 0x9E);
    EXPECT_TRUE(protocol.CheckReply(reply.data(), 0x93));
    EXPECT_TRUE(log.Messages().empty());
}

TEST(CheckReply, RefusesWithTheFirstFailedTestsMessage)
{
    struct Case {
        const char* name;
        Frame frame;
        int expectedCode;
        const char* message;
    };
    Frame badChecksum = WithChecksum({0x93, 0x00, 0x00, 0xFF}); // code wrong too
    // Flipping the lowest bit turns the correct 0x9E into the 0x9F that the first message reports.
    badChecksum[39] ^= 0x01;
    // The first two frames also break a later rule, so their messages prove the order of the
    // tests. In the last case 0x193 is cut to 0x93, which matches the reply's code, and the check
    // goes on to the flag.
    const Case cases[] = {
        {"crc before code and flag", badChecksum, 0x95, "CheckReply error: reply crc 0x9f != 0x9e  cmd=0x93"},
        {"code before flag", WithChecksum({0x95, 0x00, 0x00, 0x00}), 0x93, "CheckReply error: reply cmd 0x95 != 0x93"},
        {"flag", WithChecksum({0x93, 0x00, 0x00, 0x00}), 0x93, "CheckReply error: reply falg 0x00 != 0xff  cmd=0x93"},
        {"only the low 8 bits of the code", WithChecksum({0x93, 0x00, 0x00, 0x01}), 0x193,
         "CheckReply error: reply falg 0x01 != 0xff  cmd=0x93"},
    };
    TestProtocol protocol;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const Frame before = c.frame;
        EXPECT_FALSE(protocol.CheckReply(c.frame.data(), c.expectedCode));
        EXPECT_EQ(log.Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(c.frame, before);
    }
}

TEST(CheckReply, IgnoresArgumentAndPayloadBytes)
{
    // Bytes 1, 2 and 4-38 hold arbitrary values here; only the code, the flag in byte 3 and the
    // checksum may decide the result.
    Frame reply{0x95, 0x2C, 0x01, 0xFF};
    for (int i = 4; i < 39; ++i)
        reply[i] = static_cast<uint8_t>(i * 7);
    TestProtocol protocol;
    EXPECT_TRUE(protocol.CheckReply(WithChecksum(reply).data(), 0x95));
}

TEST(CProtocol, ScramblerHooksReachAnInstalledScramblerOnly)
{
    // The two hooks flip different bits, so the frame shows which one ran: 0x92 becomes 0x82 after
    // Encrypt and 0x83 after Decrypt.
    struct Xor final : ICommEncrypt {
        void Encrypt(uint8_t* frame) override { frame[0] ^= 0x10; }
        void Decrypt(uint8_t* frame) override { frame[0] ^= 0x01; }
    } scrambler;
    TestProtocol plain;
    TestProtocol scrambled(&scrambler);
    Frame frame{0x92};
    plain.EncryptFrame(frame.data());
    plain.DecryptFrame(frame.data());
    EXPECT_EQ(frame[0], 0x92);
    scrambled.EncryptFrame(frame.data());
    EXPECT_EQ(frame[0], 0x82);
    scrambled.DecryptFrame(frame.data());
    EXPECT_EQ(frame[0], 0x83);
    EXPECT_EQ(plain.GetFrameLength(), 40);
}
