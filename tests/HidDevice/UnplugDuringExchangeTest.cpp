// The device going away while the transfer worker is inside an exchange, and
// the UI thread closing it then. Run in the ASan and TSan builds too: neither
// may report anything.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "HidDevice/DeviceCommands.h"
#include "HidDevice/DeviceManager/HidDeviceBuilder.h"
#include "HidDevice/ParameterController.h"
#include "LogCapture.h"
#include "tools/jt6sim/SimBackend.h"

namespace {

// Sends a begin request and then blocks until one fails; returns the number
// of blocks acknowledged.
int RunTransfer(CDeviceManager& manager, int blocks, uint32_t timeoutMs, bool& failed)
{
    uint8_t frame[40];
    uint8_t reply[40];
    const uint8_t data[32] = {9, 8, 7};
    BuildKeyLoadBeginFrame(frame, kKeyB, static_cast<uint32_t>(blocks) * 32);
    failed = !manager.SendAndReceive(frame, reply, kKeyLoadBeginAttempts, timeoutMs);
    int acknowledged = 0;
    for (int i = 0; !failed && i < blocks; ++i) {
        BuildKeyLoadDataFrame(frame, static_cast<uint16_t>(i), data, 32);
        failed = !manager.SendAndReceive(frame, reply, kKeyLoadDataAttempts, timeoutMs);
        if (!failed)
            ++acknowledged;
    }
    return acknowledged;
}

struct UnplugTest : testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(builder->Init(&controller));
        ASSERT_EQ(builder->FindDevices(0x34B7, 0x0A06), 2);
        ASSERT_TRUE(builder->OpenFirstDevice());
        ASSERT_EQ(builder->GetCurrentDevicePath(), first->Path());
    }

    LogCapture log;
    jt6sim::SimBackend backend;
    std::shared_ptr<jt6sim::SimDevice> first = backend.AddDevice();
    std::shared_ptr<jt6sim::SimDevice> second = backend.AddDevice();
    CParameterController controller;
    std::unique_ptr<CHidDeviceBuilder> builder = std::make_unique<CHidDeviceBuilder>(backend);
};

} // namespace

TEST_F(UnplugTest, UnplugAtABlockFailsTheTransferAndTheDeviceIsReplaced)
{
    first->UnplugAtBlock(50);
    CDeviceManager& manager = *builder->GetDeviceManager();
    bool failed = false;
    int acknowledged = -1;
    std::thread worker([&] { acknowledged = RunTransfer(manager, 200, kKeyLoadDataTimeoutMs, failed); });

    // The UI thread sees the removal while the worker retries: it closes the
    // device and opens the other one, destroying the old device object.
    ASSERT_TRUE(first->WaitForReceived(52, std::chrono::seconds(20)));
    manager.Close();
    ASSERT_EQ(builder->FindDevices(0x34B7, 0x0A06), 1);
    ASSERT_TRUE(builder->OpenFirstDevice());
    worker.join();

    EXPECT_TRUE(failed);
    EXPECT_EQ(acknowledged, 50);
    EXPECT_EQ(builder->GetCurrentDevicePath(), second->Path());
    EXPECT_EQ(first->OpenHandleCount(), 0);
    EXPECT_EQ(controller.GetDeviceManager(), &manager);

    // The replacement works.
    bool secondFailed = true;
    EXPECT_EQ(RunTransfer(manager, 3, kKeyLoadDataTimeoutMs, secondFailed), 3);
    EXPECT_FALSE(secondFailed);
}

TEST_F(UnplugTest, CloseWakesAnExchangeWaitingForItsReplyAndEndsIt)
{
    first->SetDefaultReply({jt6sim::ReplyFault::NoReply});
    CDeviceManager& manager = *builder->GetDeviceManager();
    bool failed = false;
    std::thread worker([&] { RunTransfer(manager, 10, kKeyLoadBeginTimeoutMs, failed); });
    ASSERT_TRUE(first->WaitForReceived(1, std::chrono::seconds(20)));
    first->Unplug();
    manager.Close();
    // With the device closed, its object may go at once: opening the other
    // device destroys it.
    ASSERT_EQ(builder->FindDevices(0x34B7, 0x0A06), 1);
    ASSERT_TRUE(builder->OpenFirstDevice());
    worker.join();
    EXPECT_TRUE(failed);
    EXPECT_EQ(first->ReceivedCount(), 1u) << "no further attempt after Close";
}

TEST_F(UnplugTest, DestroyingTheStackWithADeviceOpenClosesItFirst)
{
    builder.reset();
    EXPECT_EQ(first->OpenHandleCount(), 0);
    EXPECT_EQ(controller.GetDeviceManager(), nullptr);
    EXPECT_FALSE(controller.IsAttached());
}
