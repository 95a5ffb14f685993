// Transfers against a hostile device: replies lost, late, doubled, corrupted,
// cut or padded, with the wrong code, drowned in frames nobody asked for,
// and unplugs. The device stores a block only when it acknowledges it, so
// every transfer is judged by what the device holds: one that reports
// success must have every block of the clip on the device.
//
// The mixes run with short time-outs (the faults' cost scales with them);
// JT6_FAULT_MIX_SCALE multiplies the number of transfers (make check-long).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <random>

#include "HidDevice/DeviceManager/HidDeviceBuilder.h"
#include "HidDevice/KeyLoad/SendTask.h"
#include "HidDevice/ParameterController.h"
#include "HidDevice/Presence/DevicePresence.h"
#include "HidDevice/Protocol/FrameChecksum.h"
#include "LogCapture.h"
#include "tools/jt6sim/SimBackend.h"

namespace {

using jt6sim::ReplyFault;
using jt6sim::ReplyPlan;
using Clock = std::chrono::steady_clock;

// Used for both the begin and the data requests. The late replies and the write stall below are
// multiples of it, so they keep their meaning if it changes.
constexpr uint32_t kTimeoutMs = 20;
constexpr size_t kBlocks = 24;

// Text that is not a number reads as 0 and is raised to 1, so the mixes run at least once at their
// normal size.
int Scale()
{
    const char* scale = std::getenv("JT6_FAULT_MIX_SCALE");
    return scale ? std::max(1, std::atoi(scale)) : 1;
}

// Starts each test with one device found and opened. The member order matters: the device is made
// from the backend, and the builder refers to it, so the backend must be built before both and
// outlive the builder.
struct HostileDeviceTest : testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(builder.Init(&controller));
        ASSERT_EQ(builder.FindDevices(0x34B7, 0x0A06), 1);
        ASSERT_TRUE(builder.OpenFirstDevice());
        // 24 * 32 - 7 = 761 bytes, so the last block carries only 25 bytes and the short final
        // block is tested too.
        clip.resize(kBlocks * 32 - 7);
        // Neighbouring blocks get different contents: they start with 5, 165, 69 and so on. A
        // block stored in its neighbour's place therefore does not pass the comparison.
        for (size_t i = 0; i < clip.size(); ++i)
            clip[i] = static_cast<uint8_t>(i * 13 + 5);
    }

    // Runs the whole transfer on the calling thread and returns its result. The window is a dummy
    // value, and the post function drops each message while reporting it as delivered.
    int Transfer()
    {
        SendTask task;
        task.keyNumber = 1;
        task.data = clip.data();
        task.byteCount = static_cast<int>(clip.size());
        task.window = 1;
        task.manager = builder.GetDeviceManager();
        task.post = [](SOUI::HWND, SOUI::UINT, SOUI::WPARAM, SOUI::LPARAM) { return true; };
        task.beginTimeoutMs = kTimeoutMs;
        task.dataTimeoutMs = kTimeoutMs;
        return RunSendTask(task);
    }

    // Whether the device holds the whole clip.
    bool DeviceHoldsClip()
    {
        const std::vector<uint8_t> stored = device->StoredSound();
        // The device may hold more than the clip, since the last block is not full. The size test
        // comes before std::equal, which would otherwise read past the end of a shorter store.
        return device->MissingBlockCount() == 0 && stored.size() >= clip.size()
               && std::equal(clip.begin(), clip.end(), stored.begin());
    }

    // Plugs the device in before searching, because FindDevices must see exactly one, and closes
    // the manager's old link before a new one is opened.
    void Reconnect()
    {
        device->Plug();
        builder.GetDeviceManager()->Close();
        ASSERT_EQ(builder.FindDevices(0x34B7, 0x0A06), 1);
        ASSERT_TRUE(builder.OpenFirstDevice());
    }

    LogCapture log;
    jt6sim::SimBackend backend;
    std::shared_ptr<jt6sim::SimDevice> device = backend.AddDevice();
    CParameterController controller;
    CHidDeviceBuilder builder{backend};
    std::vector<uint8_t> clip;
};

ReplyPlan Ok() { return {}; }
ReplyPlan Plan(ReplyFault fault, uint32_t delayMs = 0) { return {fault, delayMs}; }

} // namespace

// Sequences where a stray acknowledgement could stand for a lost block.
TEST_F(HostileDeviceTest, AStrayAcknowledgementNeverStandsForALostBlock)
{
    struct Case {
        const char* what;
        std::vector<ReplyPlan> plans; // the begin request's first
    };
    // 30 ms: after the first attempt has timed out at 20 ms, but while a second one may still be
    // waiting, so the late reply can be mistaken for the answer to a later request.
    const uint32_t late = kTimeoutMs * 3 / 2;
    // Puts the given plans at a chosen block by filling the begin request and the blocks before it
    // with normal replies. For block 8 that is 1 + 8 = 9 normal plans; the duplicate then meets
    // block 8 and the missing reply block 9.
    auto upTo = [](size_t block, std::vector<ReplyPlan> then) {
        std::vector<ReplyPlan> plans(1 + block, Ok());
        plans.insert(plans.end(), then.begin(), then.end());
        return plans;
    };
    // Where a block is repeated, the retry takes a plan of its own: in the late case block 5 uses
    // the first two plans and block 6 the third.
    const Case cases[] = {
        {"block 8 acknowledged twice, block 9 lost", upTo(8, {Plan(ReplyFault::Duplicate), Plan(ReplyFault::NoReply)})},
        {"late reply after a retry, next block lost",
         upTo(5, {Plan(ReplyFault::None, late), Ok(), Plan(ReplyFault::NoReply)})},
        {"lost reply after a retry, next block lost",
         upTo(5, {Plan(ReplyFault::ReplyLost), Ok(), Plan(ReplyFault::NoReply)})},
        {"doubled begin reply, block 0 lost", {Plan(ReplyFault::Duplicate), Plan(ReplyFault::NoReply)}},
        {"late duplicate of a refused reply", upTo(3, {Plan(ReplyFault::BadFlag, 0), Ok(), Plan(ReplyFault::NoReply)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device->PlanReplies(c.plans);
        EXPECT_EQ(Transfer(), kSendSucceeded);
        EXPECT_TRUE(DeviceHoldsClip()) << device->MissingBlockCount() << " blocks missing";
    }

    // A stale acknowledgement waiting in the input queue before the transfer.
    device->PlanReplies({Ok(), Plan(ReplyFault::NoReply)});
    // Carries the data acknowledgement's code, the 0xFF flag and a right checksum, so these fields
    // do not give it away as old. The checksum is set last because it covers the others.
    jt6sim::SimFrame stale{};
    stale[0] = 0x95;
    stale[3] = 0xFF;
    stale[39] = FrameChecksum(stale.data(), 39);
    device->SendFrame(stale);
    EXPECT_EQ(Transfer(), kSendSucceeded);
    EXPECT_TRUE(DeviceHoldsClip());
}

TEST_F(HostileDeviceTest, AnUnplugWithoutNoticeClosesTheLinkAndTheReplugIsTaken)
{
    CDeviceManager& manager = *builder.GetDeviceManager();
    // SetUp has already opened the link. It is closed so that the lost handler is in place before
    // the link under test opens.
    manager.Close();
    std::promise<void> lost;
    // A second call would throw, since a promise can be set only once.
    manager.SetLostHandler([&] { lost.set_value(); });
    ASSERT_TRUE(builder.OpenFirstDevice());

    device->Unplug(); // and the removal notice never comes
    lost.get_future().wait();
    // Checked right after the handler has run, so the link and its handles must already be closed
    // when the handler is called.
    EXPECT_FALSE(manager.IsOpen());
    EXPECT_EQ(device->OpenHandleCount(), 0) << "the handles on the dead node are closed";
    EXPECT_EQ(Transfer(), kSendFailed);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"device gone; closing it"}) << "logged once, then quiet";

    device->Plug();
    // The arrival notice is built by hand and passed to OnDeviceChange, which has to find and open
    // the device without further help from the test.
    const jt6os::HidDeviceBroadcast arrival{jt6os::DBT_DEVTYP_DEVICEINTERFACE, device->Path()};
    OnDeviceChange(builder, 0x34B7, 0x0A06, SOUI::DBT_DEVICEARRIVAL, &arrival);
    ASSERT_TRUE(manager.IsOpen());
    EXPECT_EQ(Transfer(), kSendSucceeded);
    EXPECT_TRUE(DeviceHoldsClip());
    manager.Close();
    // The handler refers to the local promise, so it is removed before that goes out of scope.
    manager.SetLostHandler(nullptr);
}

TEST_F(HostileDeviceTest, AWriteTheDeviceDoesNotTakeCostsOneAttempt)
{
    device->SetWriteStall(kTimeoutMs * 10);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(Transfer(), kSendFailed);
    // The device stalls each write for 200 ms. Three attempts that sat out the stall would take at
    // least 600 ms and miss this limit.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kTimeoutMs * 10 * 3))
        << "three attempts of the write's own time-out, not the stall";
    device->SetWriteStall(0);
    // No reconnect in between: the failed writes must leave the link usable.
    EXPECT_EQ(Transfer(), kSendSucceeded);
    EXPECT_TRUE(DeviceHoldsClip());
}

// The fault mixes: no transfer reports success with a block missing, and
// what each mix costs against a clean device.
TEST_F(HostileDeviceTest, FaultMixTable)
{
    struct Mix {
        const char* what;
        std::vector<std::pair<ReplyPlan, double>> faults; // plan, share of requests
        double unplugShare = 0;                           // of transfers
    };
    const uint32_t late = kTimeoutMs * 3 / 2;
    const Mix mixes[] = {
        {"clean", {}},
        {"1% late, 2% lost", {{Plan(ReplyFault::None, late), 0.01}, {Plan(ReplyFault::NoReply), 0.02}}},
        {"1% duplicate, 2% lost", {{Plan(ReplyFault::Duplicate), 0.01}, {Plan(ReplyFault::NoReply), 0.02}}},
        {"corrupt: checksum, flag, wrong code, short, long",
         {{Plan(ReplyFault::BadChecksum), 0.01},
          {Plan(ReplyFault::BadFlag), 0.01},
          {Plan(ReplyFault::WrongCode), 0.01},
          {Plan(ReplyFault::ShortReport), 0.01},
          {Plan(ReplyFault::LongReport), 0.01}}},
        {"replies lost after storing", {{Plan(ReplyFault::ReplyLost), 0.03}}},
        {"floods of unsolicited frames", {{ReplyPlan{ReplyFault::None, 0, true, 40}, 0.05}}},
        {"everything, and unplugs",
         {{Plan(ReplyFault::None, late), 0.01},
          {Plan(ReplyFault::Duplicate), 0.01},
          {Plan(ReplyFault::NoReply), 0.01},
          {Plan(ReplyFault::ReplyLost), 0.01},
          {Plan(ReplyFault::BadChecksum), 0.01},
          {ReplyPlan{ReplyFault::None, 0, true, 10}, 0.01}},
         0.1},
    };
    const int transfers = 40 * Scale();
    double cleanMs = 0;
    // The fixed seed repeats the same faults on each run with the same standard library. All mixes
    // draw from this one generator, so changing a mix also changes the faults of those after it.
    std::mt19937 random(26);
    for (const Mix& mix : mixes) {
        SCOPED_TRACE(mix.what);
        int succeeded = 0, lostAsSuccess = 0, faultsPlanned = 0;
        const Clock::time_point start = Clock::now();
        for (int t = 0; t < transfers; ++t) {
            std::uniform_real_distribution<double> share(0, 1);
            std::vector<ReplyPlan> plans;
            for (size_t r = 0; r <= kBlocks; ++r) { // the begin request and each block once
                ReplyPlan plan;
                double roll = share(random);
                // Picks at most one fault per request by walking through the shares. With 1% late
                // and 2% lost, a roll of 0.025 is not below 0.01, becomes 0.015, and is below
                // 0.02: lost. A roll beyond all shares leaves the normal reply.
                for (const auto& [faulty, p] : mix.faults) {
                    if (roll < p) {
                        plan = faulty;
                        ++faultsPlanned;
                        break;
                    }
                    roll -= p;
                }
                plans.push_back(plan);
            }
            device->PlanReplies(plans);
            const bool unplug = share(random) < mix.unplugShare;
            // -1 stands for no unplug. Otherwise the block is one of 0 to 23, all of which the
            // clip has, so the transfer cannot finish first and has to fail.
            device->UnplugAtBlock(unplug ? static_cast<int>(random() % kBlocks) : -1);
            const int result = Transfer();
            if (result == kSendSucceeded) {
                ++succeeded;
                // The count that matters: a transfer may fail under faults, but must not claim
                // success with blocks missing.
                lostAsSuccess += DeviceHoldsClip() ? 0 : 1;
            }
            if (unplug) {
                EXPECT_EQ(result, kSendFailed);
                Reconnect();
            }
        }
        // An average over the whole loop, which also includes planning, checking and reconnecting.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / transfers;
        // The clean mix has to stay first in the table, because the later rows are measured
        // against its time.
        if (mix.faults.empty())
            cleanMs = ms;
        EXPECT_EQ(lostAsSuccess, 0) << "transfers that reported success with blocks missing";
        // The cost per fault spreads the extra time over the planned faults: 5 ms extra in each of
        // 40 transfers with 20 faults gives 10 ms. Without faults it prints 0 instead of dividing
        // by zero.
        std::printf("%-50s %4d transfers, %4d succeeded (%d with blocks missing), %4d faults, %7.1f ms each (+%.1f "
                    "over clean), %.1f ms per fault\n",
                    mix.what, transfers, succeeded, lostAsSuccess, faultsPlanned, ms, ms - cleanMs,
                    faultsPlanned ? (ms - cleanMs) * transfers / faultsPlanned : 0.0);
        // Only the clean mix must succeed every time.
        if (mix.faults.empty()) {
            EXPECT_EQ(succeeded, transfers);
        }
    }
}
