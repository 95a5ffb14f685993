// The device or the transfer window going away while the transfer worker
// runs. Run in the ASan and TSan builds too: neither may report anything.
#include <gtest/gtest.h>

#include <atomic>

#include "HidDevice/DeviceManager/HidDeviceBuilder.h"
#include "HidDevice/KeyLoad/SendTask.h"
#include "HidDevice/ParameterController.h"
#include "HidDevice/Presence/DevicePresence.h"
#include "LogCapture.h"
#include "SendRecorder.h"
#include "tools/jt6sim/SimBackend.h"

namespace {

constexpr uint16_t kVid = 0x34B7;
constexpr uint16_t kPid = 0x0A06;

struct UnplugDuringSendTest : testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(builder->Init(&controller));
        ASSERT_EQ(builder->FindDevices(kVid, kPid), 1);
        ASSERT_TRUE(builder->OpenFirstDevice());
    }

    std::unique_ptr<SendTask> Start(SendPostFn post)
    {
        auto task = std::make_unique<SendTask>();
        task->keyNumber = 2;
        task->data = clip.data();
        task->byteCount = static_cast<int>(clip.size());
        task->window = 7;
        task->manager = builder->GetDeviceManager();
        task->post = std::move(post);
        EXPECT_TRUE(StartSendTask(*task));
        return task;
    }

    LogCapture log;
    jt6sim::SimBackend backend;
    std::shared_ptr<jt6sim::SimDevice> device = backend.AddDevice();
    CParameterController controller;
    std::unique_ptr<CHidDeviceBuilder> builder = std::make_unique<CHidDeviceBuilder>(backend);
    std::vector<uint8_t> clip = std::vector<uint8_t>(64 * 1024, 0x5A);
    SendRecorder recorder;
};

} // namespace

TEST_F(UnplugDuringSendTest, WorkerFailsAndPresenceClosesTheDeviceThenReconnectsIt)
{
    device->UnplugAtBlock(30);
    std::unique_ptr<SendTask> task = Start(recorder.Poster());

    // The removal reaches the UI thread while the worker may still retry.
    ASSERT_TRUE(device->WaitForReceived(1 + 31, std::chrono::seconds(20)));
    const jt6os::HidDeviceBroadcast removal{jt6os::DBT_DEVTYP_DEVICEINTERFACE, device->Path()};
    OnDeviceChange(*builder, kVid, kPid, SOUI::DBT_DEVICEREMOVECOMPLETE, &removal);
    EXPECT_FALSE(builder->GetDeviceManager()->IsOpen());

    ASSERT_TRUE(recorder.WaitForDone(std::chrono::seconds(20)));
    task->thread.join();
    const auto messages = recorder.Messages();
    EXPECT_EQ(messages.back(), (SendRecorder::Message{WM_SEND_DONE, kSendFailed, 0}));
    EXPECT_EQ(recorder.Progress().back(), 30u * 32u);
    EXPECT_EQ(device->OpenHandleCount(), 0);

    device->Plug();
    const jt6os::HidDeviceBroadcast arrival{jt6os::DBT_DEVTYP_DEVICEINTERFACE, device->Path()};
    OnDeviceChange(*builder, kVid, kPid, SOUI::DBT_DEVICEARRIVAL, &arrival);
    EXPECT_TRUE(builder->GetDeviceManager()->IsOpen());
}

TEST_F(UnplugDuringSendTest, WindowGoneMidTransferLeavesTheWorkerToTheStackWhichWaitsForIt)
{
    // The window's handle fails once the window is gone, as posting to a
    // destroyed window does.
    std::atomic<bool> windowAlive{true};
    std::atomic<int> progressSeen{0};
    std::atomic<int> postsAfterDestroy{0};
    clip.assign(MAX_KEY_SOUND_BYTES, 0x5A);
    std::unique_ptr<SendTask> task = Start([&](SOUI::HWND, SOUI::UINT msg, SOUI::WPARAM, SOUI::LPARAM) {
        if (!windowAlive.load()) {
            ++postsAfterDestroy;
            return false;
        }
        if (msg == WM_SEND_PROGRESS)
            ++progressSeen;
        return true;
    });
    ASSERT_TRUE(device->WaitForReceived(20, std::chrono::seconds(20)));

    // The window is destroyed: it hands the running worker to the stack and
    // frees its task.
    windowAlive.store(false);
    builder->GetSendWorkers().Adopt(std::move(task->thread));
    task.reset();

    // Shutdown: the stack closes the device and waits for the worker.
    builder.reset();
    EXPECT_GE(postsAfterDestroy.load(), 1) << "the worker ended with its WM_SEND_DONE";
    EXPECT_LT(progressSeen.load(), 43750) << "the transfer was cut short";
    EXPECT_EQ(device->OpenHandleCount(), 0);
}
