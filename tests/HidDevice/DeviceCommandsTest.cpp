#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "HidDevice/DeviceCommands.h"
#include "HidDevice/DeviceStack.h"
#include "HidDevice/ParameterController.h"
#include "HidDevice/Protocol/FrameChecksum.h"
#include "LogCapture.h"
#include "tools/jt6sim/SimBackend.h"

using Frame = std::array<uint8_t, 40>;

TEST(KeyLoadBeginFrame, CarriesKeyBlockCountAndLowSixteenBitsOfTheByteCount)
{
    struct Case {
        uint8_t key;
        uint32_t bytes;
        std::array<uint8_t, 9> head;
    };
    // Blocks hold 32 bytes and the count rounds up: 100 bytes give 4 blocks. 1400000 bytes give
    // 43750 blocks, 0xAAE6, stored low byte first as E6 AA. The byte count 0x155CC0 keeps only
    // 0x5CC0, stored as C0 5C.
    const Case cases[] = {
        {kKeyA, 100, {0x92, 0, 0, 0, 0x01, 0x04, 0x00, 0x64, 0x00}},
        {kKeyC, 1400000, {0x92, 0, 0, 0, 0x03, 0xE6, 0xAA, 0xC0, 0x5C}},
        {kKeyB, 64, {0x92, 0, 0, 0, 0x02, 0x02, 0x00, 0x40, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Frame frame;
        // The filler shows that the builder clears every byte it does not set, the checksum byte
        // included.
        frame.fill(0xCC);
        BuildKeyLoadBeginFrame(frame.data(), c.key, c.bytes);
        Frame expected{};
        std::copy(c.head.begin(), c.head.end(), expected.begin());
        EXPECT_EQ(frame, expected);
    }
    Frame begin;
    BuildKeyLoadBeginFrame(begin.data(), kKeyA, 100);
    EXPECT_EQ(FrameChecksum(begin.data(), 39), 0xF5);
}

TEST(KeyLoadDataFrame, FillsIndexAndBlockAndZeroFillsAShortLastBlock)
{
    std::array<uint8_t, 100> clip;
    std::iota(clip.begin(), clip.end(), 0);
    Frame frame;
    BuildKeyLoadBeginFrame(frame.data(), kKeyA, 100);

    BuildKeyLoadDataFrame(frame.data(), 1, clip.data() + 32, 32);
    Frame expected{0x94, 0x01, 0x00, 0x00};
    std::copy(clip.begin() + 32, clip.begin() + 64, expected.begin() + 4);
    EXPECT_EQ(frame, expected);

    // A data frame leaves byte 39 alone, unlike a begin frame, so the old value must survive the
    // rebuild.
    frame[39] = 0x5A; // a checksum from the last send
    BuildKeyLoadDataFrame(frame.data(), 3, clip.data() + 96, 4);
    expected = Frame{0x94, 0x03, 0x00, 0x00, 96, 97, 98, 99};
    expected[39] = 0x5A;
    EXPECT_EQ(frame, expected) << "bytes 8-38 cleared";

    // 300 is 0x012C, so the index is stored low byte first as 2C 01.
    BuildKeyLoadDataFrame(frame.data(), 300, clip.data(), 32);
    EXPECT_EQ(frame[1], 0x2C);
    EXPECT_EQ(frame[2], 0x01);
}

TEST(ParameterController, RecordsTheAttachedManagerAndIgnoresUnsolicitedFrames)
{
    CParameterController controller;
    EXPECT_EQ(controller.GetFrameLength(), 40);
    EXPECT_FALSE(controller.IsAttached());
    const Frame stray{0x95, 0, 0, 0xFF};
    controller.OnUnsolicitedFrame(stray.data());
    EXPECT_FALSE(controller.IsAttached());
}

TEST(ConnectDeviceStack, OpensTheFirstPresentDeviceOrWaitsForOne)
{
    LogCapture log;
    CParameterController controller;
    jt6sim::SimBackend backend;
    {
        DeviceStack stack = ConnectDeviceStack(backend, controller, kJt6DefaultVendorId, kJt6DefaultProductId);
        ASSERT_TRUE(stack.builder);
        ASSERT_EQ(stack.manager, stack.builder->GetDeviceManager());
        EXPECT_FALSE(stack.manager->IsOpen()) << "no device is not an error";
    }
    auto device = backend.AddDevice();
    DeviceStack stack = ConnectDeviceStack(backend, controller, kJt6DefaultVendorId, kJt6DefaultProductId);
    ASSERT_TRUE(stack.builder);
    EXPECT_TRUE(stack.manager->IsOpen());
    EXPECT_TRUE(controller.IsAttached());
    EXPECT_EQ(controller.GetDeviceManager(), stack.manager);
    EXPECT_EQ(stack.builder->GetCurrentDevicePath(), "/dev/jt6sim0#VID_34B7&PID_0A06");
    EXPECT_TRUE(log.Messages().empty());
}
