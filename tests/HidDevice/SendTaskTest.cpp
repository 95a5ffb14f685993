// The transfer worker against the simulated device: the frames on the wire,
// the progress it posts, and how it stops when the device fails.
#include <gtest/gtest.h>

#include <numeric>

#include "HidDevice/DeviceManager/HidDeviceBuilder.h"
#include "HidDevice/KeyLoad/SendTask.h"
#include "HidDevice/ParameterController.h"
#include "HidDevice/Protocol/FrameChecksum.h"
#include "LogCapture.h"
#include "SendRecorder.h"
#include "tools/jt6sim/SimBackend.h"

namespace {

using jt6sim::SimFrame;

// Since 7 is odd, 256 consecutive bytes are all different, so a swapped or shifted neighbouring
// block shows up in a comparison. The pattern repeats after eight blocks.
std::vector<uint8_t> Clip(size_t size)
{
    std::vector<uint8_t> clip(size);
    for (size_t i = 0; i < size; ++i)
        clip[i] = static_cast<uint8_t>(i * 7 + 1);
    return clip;
}

// Fills byte 39 from bytes 0-38, so expected frames can be compared whole with those the device
// received.
SimFrame WithChecksum(SimFrame frame)
{
    frame[39] = FrameChecksum(frame.data(), 39);
    return frame;
}

struct SendTaskTest : testing::Test {
    // The fatal assertions stop a test here if the single simulated device was not found and
    // opened; the manager handed to the tasks depends on it.
    void SetUp() override
    {
        ASSERT_TRUE(builder.Init(&controller));
        ASSERT_EQ(builder.FindDevices(0x34B7, 0x0A06), 1);
        ASSERT_TRUE(builder.OpenFirstDevice());
    }

    // The task points into the clip without copying it, so the clip must live until the transfer
    // has ended. A negative byteCount means the clip's full size. The window handle is arbitrary
    // because the recorder's poster ignores it.
    SendTask Task(const std::vector<uint8_t>& clip, uint16_t key, int byteCount = -1)
    {
        SendTask task;
        task.keyNumber = key;
        task.data = clip.data();
        task.byteCount = byteCount < 0 ? static_cast<int>(clip.size()) : byteCount;
        task.window = 42;
        task.manager = builder.GetDeviceManager();
        task.post = recorder.Poster();
        return task;
    }

    // Members are destroyed in reverse order, so the builder goes before the controller and the
    // backend it was given.
    LogCapture log;
    jt6sim::SimBackend backend;
    std::shared_ptr<jt6sim::SimDevice> device = backend.AddDevice();
    CParameterController controller;
    CHidDeviceBuilder builder{backend};
    SendRecorder recorder;
};

} // namespace

TEST_F(SendTaskTest, HundredByteClipGoesOutAsTheWorkedExampleWithProgressPerBlock)
{
    const std::vector<uint8_t> clip = Clip(100);
    EXPECT_EQ(RunSendTask(Task(clip, 1)), kSendSucceeded);

    std::vector<SimFrame> expected;
    // Byte 4 is the key, bytes 5-6 the block count and bytes 7-8 the low 16 bits of the byte
    // count, low byte first: 100 bytes make 4 blocks and 0x64.
    expected.push_back(WithChecksum({0x92, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x64, 0x00}));
    EXPECT_EQ(expected[0][39], 0xF5);
    for (int block = 0; block < 4; ++block) {
        SimFrame frame{0x94, static_cast<uint8_t>(block), 0x00, 0x00};
        // Three blocks carry 96 bytes and the last one the remaining 4. The rest of that frame
        // stays zero, and comparing whole frames checks this padding too.
        const int count = block < 3 ? 32 : 4;
        std::copy_n(clip.begin() + block * 32, count, frame.begin() + 4);
        expected.push_back(WithChecksum(frame));
    }
    EXPECT_EQ(device->ReceivedFrames(), expected);
    for (const auto& report : device->ReceivedReports())
        EXPECT_EQ(report.size(), 41u) << "one output report per frame, report id first";

    using M = SendRecorder::Message;
    // Progress counts clip bytes, not padded blocks, so it ends at 100 and not at 128. RunSendTask
    // posts no done message itself; that comes with the worker started by StartSendTask.
    EXPECT_EQ(recorder.Messages(), (std::vector<M>{{WM_SEND_BEGIN, 0, 100},
                                                   {WM_SEND_PROGRESS, 32, 0},
                                                   {WM_SEND_PROGRESS, 64, 0},
                                                   {WM_SEND_PROGRESS, 96, 0},
                                                   {WM_SEND_PROGRESS, 100, 0}}));
}

TEST_F(SendTaskTest, SixtyFourBytesAreTwoFullBlocksWithoutAZeroFilledOne)
{
    const std::vector<uint8_t> clip = Clip(64);
    EXPECT_EQ(RunSendTask(Task(clip, 2)), kSendSucceeded);
    const std::vector<SimFrame> frames = device->ReceivedFrames();
    // One begin frame and 64 / 32 = 2 blocks; rounding up wrongly would add a third block of
    // zeros.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0][4], 2);
    EXPECT_EQ(frames[0][5], 0x02);
    EXPECT_EQ(frames[0][7], 0x40);
    EXPECT_TRUE(std::equal(clip.begin() + 32, clip.end(), frames[2].begin() + 4));
    EXPECT_EQ(recorder.Progress(), (std::vector<SOUI::WPARAM>{32, 64}));
}

TEST_F(SendTaskTest, LongClipIsCutAtTheKeyLimit)
{
    const std::vector<uint8_t> clip = Clip(MAX_KEY_SOUND_BYTES + 5000);
    ASSERT_EQ(RunSendTask(Task(clip, 3)), kSendSucceeded);

    const std::vector<SimFrame> frames = device->ReceivedFrames();
    // 1,400,000 / 32 = 43750 blocks, or 0xAAE6, after the begin frame. The byte count is 0x155CC0,
    // whose low 16 bits appear as 0xC0 and 0x5C.
    ASSERT_EQ(frames.size(), 1u + 43750u);
    EXPECT_EQ(frames[0][5], 0xE6);
    EXPECT_EQ(frames[0][6], 0xAA);
    EXPECT_EQ(frames[0][7], 0xC0);
    EXPECT_EQ(frames[0][8], 0x5C);
    const SimFrame& last = frames.back();
    EXPECT_EQ(last[1], 0xE5); // block 43749 = 0xAAE5
    EXPECT_EQ(last[2], 0xAA);
    EXPECT_TRUE(
        std::equal(clip.begin() + MAX_KEY_SOUND_BYTES - 32, clip.begin() + MAX_KEY_SOUND_BYTES, last.begin() + 4))
        << "stops at byte 1,400,000";

    EXPECT_EQ(recorder.Messages().front(), (SendRecorder::Message{WM_SEND_BEGIN, 0, MAX_KEY_SOUND_BYTES}));
    const std::vector<SOUI::WPARAM> progress = recorder.Progress();
    ASSERT_EQ(progress.size(), 43750u);
    EXPECT_EQ(progress.back(), MAX_KEY_SOUND_BYTES);
}

TEST_F(SendTaskTest, SeventeenthBlockRefusedThreeTimesEndsTheTransferAt512Bytes)
{
    std::vector<jt6sim::ReplyPlan> plans(17); // begin and blocks 0..15 answered
    // The three refusals alternate silence and a bad checksum, which shows that both kinds of
    // failure use up the same three attempts.
    for (int attempt = 0; attempt < 3; ++attempt)
        plans.push_back({attempt == 1 ? jt6sim::ReplyFault::BadChecksum : jt6sim::ReplyFault::NoReply});
    device->PlanReplies(plans);
    const std::vector<uint8_t> clip = Clip(2000);

    EXPECT_EQ(RunSendTask(Task(clip, 1)), kSendFailed);

    const std::vector<SimFrame> frames = device->ReceivedFrames();
    ASSERT_EQ(frames.size(), 1u + 16u + 3u) << "block 16 sent three times, no block 17";
    // Index 0 is the begin frame and 1-16 are blocks 0-15, so the retries of block 16 start at
    // index 17.
    for (size_t i = 17; i < frames.size(); ++i)
        EXPECT_EQ(frames[i][1], 16);
    const std::vector<SOUI::WPARAM> progress = recorder.Progress();
    ASSERT_EQ(progress.size(), 16u);
    // Only acknowledged blocks count: 16 * 32 = 512.
    EXPECT_EQ(progress.back(), 512u);
}

TEST_F(SendTaskTest, RefusedBeginRequestSendsNoBlockAndPostsNothing)
{
    // Every reply is refused from the start, so the three frames received are the attempts of the
    // begin request.
    device->SetDefaultReply({jt6sim::ReplyFault::BadFlag});
    const std::vector<uint8_t> clip = Clip(100);
    SendTask task = Task(clip, 1);
    ASSERT_TRUE(StartSendTask(task));
    ASSERT_TRUE(recorder.WaitForDone(std::chrono::seconds(30)));
    // The join must come before the task and the clip leave scope: the worker reads the clip, and
    // destroying a joinable std::thread ends the program.
    task.thread.join();

    EXPECT_EQ(device->ReceivedCount(), 3u);
    EXPECT_EQ(recorder.Messages(), (std::vector<SendRecorder::Message>{{WM_SEND_DONE, kSendFailed, 0}}));
}

TEST_F(SendTaskTest, WorkerPostsDoneWithTheResultAfterItsProgress)
{
    // 40 bytes give a full block and one of 8 bytes, hence progress 32 and then 40.
    const std::vector<uint8_t> clip = Clip(40);
    SendTask task = Task(clip, 2);
    ASSERT_TRUE(StartSendTask(task));
    ASSERT_TRUE(recorder.WaitForDone(std::chrono::seconds(30)));
    task.thread.join();

    using M = SendRecorder::Message;
    EXPECT_EQ(recorder.Messages(), (std::vector<M>{{WM_SEND_BEGIN, 0, 40},
                                                   {WM_SEND_PROGRESS, 32, 0},
                                                   {WM_SEND_PROGRESS, 40, 0},
                                                   {WM_SEND_DONE, kSendSucceeded, 0}}));
}
