#include <gtest/gtest.h>

#include <cerrno>

#include "HidDevice/DeviceCommands.h"
#include "HidDevice/DeviceManager/HidDeviceBuilder.h"
#include "HidDevice/Protocol/FrameChecksum.h"
#include "LogCapture.h"
#include "RecordingProtocol.h"
#include "tools/jt6sim/SimBackend.h"

using jt6sim::ReplyFault;
using jt6sim::ReplyPlan;
using Messages = std::vector<std::string>;

namespace {

struct DeviceManagerTest : testing::Test {
    void SetUp() override { ASSERT_TRUE(builder.Init(&protocol)); }

    // Finds and opens the first device.
    void OpenFirst()
    {
        ASSERT_GT(builder.FindDevices(0x34B7, 0x0A06), 0);
        ASSERT_TRUE(builder.OpenFirstDevice());
    }
    CDeviceManager& Manager() { return *builder.GetDeviceManager(); }

    // A data request for block index.
    static std::array<uint8_t, 40> DataFrame(uint16_t index)
    {
        std::array<uint8_t, 40> frame{};
        const uint8_t block[32] = {1, 2, 3};
        BuildKeyLoadDataFrame(frame.data(), index, block, 32);
        return frame;
    }

    // Members are destroyed in reverse order, so the builder goes first, while the protocol, the
    // backend and the log it may still use exist. Keep the builder below them.
    LogCapture log;
    jt6sim::SimBackend backend;
    std::shared_ptr<jt6sim::SimDevice> sim = backend.AddDevice();
    RecordingProtocol protocol;
    CHidDeviceBuilder builder{backend};
    std::array<uint8_t, 40> reply{};
};

} // namespace

TEST_F(DeviceManagerTest, AnExchangeSendsTheChecksummedRequestAndCopiesTheReply)
{
    OpenFirst();
    EXPECT_TRUE(Manager().IsOpen());
    EXPECT_EQ(protocol.Attached(), &Manager());
    EXPECT_EQ(builder.GetCurrentDevicePath(), sim->Path());

    std::array<uint8_t, 40> request{};
    BuildKeyLoadBeginFrame(request.data(), kKeyA, 100);
    reply.fill(0xEE);
    ASSERT_TRUE(Manager().SendAndReceive(request.data(), reply.data(), 3, 6000));
    EXPECT_EQ(request[39], 0xF5);
    const auto frames = sim->ReceivedFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], request);
    EXPECT_EQ(reply[0], 0x93);
    EXPECT_EQ(reply[3], 0xFF);
    EXPECT_EQ(reply[39], FrameChecksum(reply.data(), 39));
    EXPECT_TRUE(log.Messages().empty());

    Manager().Close();
    EXPECT_FALSE(Manager().IsOpen());
    EXPECT_EQ(protocol.Attached(), nullptr);
    EXPECT_EQ(sim->OpenHandleCount(), 0);
}

TEST_F(DeviceManagerTest, ZeroAttemptsFailWithoutWriting)
{
    OpenFirst();
    auto request = DataFrame(0);
    EXPECT_FALSE(Manager().SendAndReceive(request.data(), reply.data(), 0, 100));
    EXPECT_EQ(sim->ReceivedCount(), 0u);
}

TEST_F(DeviceManagerTest, ExchangesFailWithoutAnAttachedDevice)
{
    auto request = DataFrame(0);
    EXPECT_FALSE(Manager().SendAndReceive(request.data(), reply.data(), 3, 100));
    EXPECT_FALSE(Manager().SendNotReceive(request.data()));
    EXPECT_FALSE(Manager().Open(nullptr, &protocol));
}

TEST_F(DeviceManagerTest, UnsolicitedFramesGoToTheProtocolAndLeaveTheRequestWaiting)
{
    OpenFirst();
    jt6sim::SimFrame stray{};
    stray[0] = 0x95; // a reply code, but no request waits
    sim->SendFrame(stray);
    ASSERT_TRUE(protocol.WaitForUnsolicited(1));

    sim->PlanReplies({ReplyPlan{ReplyFault::None, 0, true}});
    auto request = DataFrame(7);
    ASSERT_TRUE(Manager().SendAndReceive(request.data(), reply.data(), 1, 6000));
    EXPECT_EQ(reply[0], 0x95);
    EXPECT_EQ(reply[1], 7);
    ASSERT_TRUE(protocol.WaitForUnsolicited(2));
    EXPECT_EQ(protocol.Frames()[1][0], jt6sim::kSimUnsolicitedCode);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(DeviceManagerTest, ALateReplySatisfiesTheNextAttempt)
{
    OpenFirst();
    // The first reply comes after its attempt timed out; the resent request is
    // swallowed, so only the late reply can end the second attempt.
    sim->PlanReplies({ReplyPlan{ReplyFault::None, 300, false}, ReplyPlan{ReplyFault::NoReply, 0, false}});
    auto request = DataFrame(1);
    ASSERT_TRUE(Manager().SendAndReceive(request.data(), reply.data(), 3, 200));
    EXPECT_EQ(sim->ReceivedCount(), 2u);
    EXPECT_EQ(log.Messages(), Messages{"WaitTimeout. cmd=0x94"});
}

TEST_F(DeviceManagerTest, RefusedRepliesCostAnAttemptEach)
{
    OpenFirst();
    sim->PlanReplies({ReplyPlan{ReplyFault::BadChecksum}, ReplyPlan{ReplyFault::BadFlag}});
    auto request = DataFrame(2);
    ASSERT_TRUE(Manager().SendAndReceive(request.data(), reply.data(), 3, 6000));
    EXPECT_EQ(sim->ReceivedCount(), 3u);
    const auto frames = sim->ReceivedFrames();
    EXPECT_EQ(frames[0], frames[2]) << "every attempt sends the same bytes";
    const auto messages = log.Messages();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].rfind("CheckReply error: reply crc ", 0), 0u) << messages[0];
    EXPECT_EQ(messages[1], "WaitTimeout. cmd=0x94");
    EXPECT_EQ(messages[2], "CheckReply error: reply falg 0x00 != 0xff  cmd=0x95");
    EXPECT_EQ(messages[3], "WaitTimeout. cmd=0x94");
}

TEST_F(DeviceManagerTest, AllAttemptsSpentFailsTheExchange)
{
    OpenFirst();
    sim->SetDefaultReply({ReplyFault::NoReply});
    auto request = DataFrame(3);
    EXPECT_FALSE(Manager().SendAndReceive(request.data(), reply.data(), 2, 20));
    EXPECT_EQ(sim->ReceivedCount(), 2u);
    EXPECT_EQ(log.Messages(), (Messages{"WaitTimeout. cmd=0x94", "WaitTimeout. cmd=0x94"}));

    // The slot is clear again: a late answer now is unsolicited.
    sim->SendFrame(jt6sim::SimFrame{0x95});
    ASSERT_TRUE(protocol.WaitForUnsolicited(1));
}

TEST_F(DeviceManagerTest, DevicesWithoutFortyOneByteOutputReportsAreRefused)
{
    for (const int length : {40, 42}) {
        SCOPED_TRACE(length);
        jt6sim::SimBackend other;
        jt6sim::SimDeviceConfig config;
        config.outputReportLength = length;
        auto device = other.AddDevice(config);
        CHidDeviceBuilder refusing(other);
        ASSERT_TRUE(refusing.Init(&protocol));
        ASSERT_EQ(refusing.FindDevices(0x34B7, 0x0A06), 1);
        EXPECT_FALSE(refusing.OpenFirstDevice());
        EXPECT_FALSE(refusing.GetDeviceManager()->IsOpen());
        EXPECT_TRUE(refusing.GetCurrentDevicePath().empty());
        EXPECT_EQ(device->OpenHandleCount(), 0) << "opened and closed again";
        EXPECT_EQ(protocol.Attached(), nullptr);
    }
}

TEST_F(DeviceManagerTest, CloseThenOpenOfAnotherDeviceReusesTheReceiveThread)
{
    auto second = backend.AddDevice();
    OpenFirst();
    sim->SendFrame(jt6sim::SimFrame{0x11});
    ASSERT_TRUE(protocol.WaitForUnsolicited(1));

    Manager().Close();
    ASSERT_TRUE(builder.OpenDevicePath(second->Path()));
    EXPECT_EQ(builder.GetCurrentDevicePath(), second->Path());
    EXPECT_EQ(sim->OpenHandleCount(), 0);
    second->SendFrame(jt6sim::SimFrame{0x22});
    ASSERT_TRUE(protocol.WaitForUnsolicited(2));
    const auto threads = protocol.Threads();
    EXPECT_EQ(threads[0], threads[1]);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(protocol.Frames()[1][0], 0x22);
}

TEST_F(DeviceManagerTest, OnlyTheFirstFoundDeviceIsTried)
{
    auto second = backend.AddDevice();
    auto third = backend.AddDevice();
    ASSERT_EQ(builder.FindDevices(0x34B7, 0x0A06), 3);
    ASSERT_EQ(builder.GetFoundCount(), 3);
    sim->SetHeldExclusively(true);
    EXPECT_FALSE(builder.OpenFirstDevice());
    EXPECT_EQ(second->OpenHandleCount() + third->OpenHandleCount(), 0);
    EXPECT_TRUE(builder.GetCurrentDevicePath().empty());

    sim->SetHeldExclusively(false);
    EXPECT_TRUE(builder.OpenFirstDevice());
    EXPECT_EQ(builder.GetCurrentDevicePath(), sim->Path());
}

TEST_F(DeviceManagerTest, SendNotReceiveTriesFiveWrites)
{
    OpenFirst();
    auto frame = DataFrame(4);
    EXPECT_TRUE(Manager().SendNotReceive(frame.data()));
    EXPECT_EQ(frame[39], FrameChecksum(frame.data(), 39));
    sim->SetWriteError(EIO);
    EXPECT_FALSE(Manager().SendNotReceive(frame.data()));
    const auto messages = log.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "send failed. cmd=0x94"), 5);
}

TEST_F(DeviceManagerTest, InterfacesThatDoNotOpenAreLoggedOncePerNode)
{
    auto held = backend.AddDevice();
    held->SetHeldExclusively(true);
    sim->SetOpenFails(jt6os::HidAccess::ReadWrite, true); // no udev rule
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ(builder.FindDevices(0x34B7, 0x0A06), 0);
    EXPECT_TRUE(builder.SawInaccessibleDevice());
    EXPECT_EQ(log.Messages(), (Messages{"cannot open device " + sim->Path() + ": Permission denied",
                                        "cannot open device " + held->Path() + ": Device or resource busy"}));

    sim->SetOpenFails(jt6os::HidAccess::ReadWrite, false);
    EXPECT_EQ(builder.FindDevices(0x34B7, 0x0A06), 1);
    EXPECT_FALSE(builder.SawInaccessibleDevice()) << "only a busy device is left";
}
