/*
 * Tests CHidBase and EnumDevices against simulated devices, with no hardware involved. Each test
 * adds devices to the fixture's backend, opens a CHidBase by the device's path, and then checks
 * both sides: what the object returns and logs, and what the simulated device received or how many
 * handles on it remain open. Log texts are compared exactly, so a changed wording or an extra
 * message fails a test. Two tests read on a second thread to check that a blocked read can be
 * ended from outside.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "HidDevice/Device/HidBase.h"
#include "HidDevice/WaitTimeout.h"
#include "LogCapture.h"
#include "tools/jt6sim/SimBackend.h"

using jt6sim::SimBackend;
using jt6sim::SimDeviceConfig;
using Messages = std::vector<std::string>;

namespace {

// The log is declared first and so destroyed last, which keeps it installed while the backend goes
// away.
struct HidBaseTest : testing::Test {
    LogCapture log;
    SimBackend backend;
};

} // namespace

// The default device has 41-byte reports, of which one byte is the report ID, which leaves 40
// bytes of payload. Shorter payloads are padded to the full report.
TEST_F(HidBaseTest, WritesAcceptOneToFortyBytesOnAFortyOneByteDevice)
{
    auto sim = backend.AddDevice();
    CHidBase hid(backend, sim->Path());
    ASSERT_TRUE(hid.OpenDevice());
    EXPECT_EQ(hid.GetOutputPayloadSize(), 40);
    EXPECT_EQ(hid.GetInputPayloadSize(), 40);

    // One byte more than a payload holds, so that the refused length 41 below still describes a
    // real buffer.
    uint8_t data[41];
    for (int i = 0; i < 41; ++i)
        data[i] = static_cast<uint8_t>(0xA0 + i);
    ASSERT_TRUE(hid.Write(data, 40, 1000));
    ASSERT_TRUE(hid.Write(data, 5, 1000));
    ASSERT_TRUE(hid.Write(data, 1, 1000));

    // The expected reports start as zeros: byte 0 stays the ID and the payload begins at byte 1.
    // For five bytes that gives 1 + 5 + 35 = 41.
    std::vector<uint8_t> full(41, 0), five(41, 0);
    std::memcpy(full.data() + 1, data, 40);
    std::memcpy(five.data() + 1, data, 5);
    const auto reports = sim->ReceivedReports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], full);
    EXPECT_EQ(reports[1], five) << "report ID 0, five bytes, 35 zeros";
    EXPECT_TRUE(log.Messages().empty());

    // The first length above the range, the first below it, and a negative one.
    for (const int length : {41, 0, -1}) {
        SCOPED_TRACE(length);
        log.Clear();
        EXPECT_FALSE(hid.Write(data, length, 1000));
        EXPECT_EQ(log.Messages(), Messages{"invalide parameter."});
    }
    log.Clear();
    EXPECT_FALSE(hid.Write(nullptr, 5, 1000));
    EXPECT_EQ(log.Messages(), Messages{"invalide parameter."});
    EXPECT_EQ(sim->ReceivedCount(), 3u) << "refused writes send nothing";
}

TEST_F(HidBaseTest, ReportLengthsOutsideOneTo128AreNotOpened)
{
    struct Case {
        int input, output;
        bool opens;
    };
    // Each bad length is paired with a good one, so a refusal can only come from the direction
    // under test. The last two cases are the limits that still open.
    const Case cases[] = {{0, 41, false},   {41, 0, false}, {129, 41, false},
                          {41, 129, false}, {1, 1, true},   {128, 128, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "input " << c.input << " output " << c.output);
        log.Clear();
        SimDeviceConfig config;
        config.inputReportLength = c.input;
        config.outputReportLength = c.output;
        auto sim = backend.AddDevice(config);
        CHidBase hid(backend, sim->Path());
        EXPECT_EQ(hid.OpenDevice(), c.opens);
        EXPECT_EQ(hid.IsOpen(), c.opens);
        EXPECT_EQ(log.Messages(), c.opens ? Messages{} : Messages{"invalide device report byte length."});
        if (!c.opens) {
            EXPECT_EQ(sim->OpenHandleCount(), 0);
        }
    }
}

// One object goes through all the failures, each fault being removed before the next is set. A
// failed open that left anything behind would spoil a later step or the successful open at the
// end.
TEST_F(HidBaseTest, OpenFailuresLeaveTheObjectClosedAndRetryable)
{
    auto sim = backend.AddDevice();
    CHidBase hid(backend, sim->Path());

    sim->SetHeldExclusively(true);
    EXPECT_FALSE(hid.OpenDevice());
    EXPECT_TRUE(log.Messages().empty()) << "a probe that does not open is silent";
    sim->SetHeldExclusively(false);

    sim->SetReportLengthsUnreadable(true);
    EXPECT_FALSE(hid.OpenDevice());
    EXPECT_EQ(log.Messages(), Messages{"HidD_GetPreparsedData failed."});
    sim->SetReportLengthsUnreadable(false);

    log.Clear();
    sim->SetOpenFails(jt6os::HidAccess::Write, true);
    EXPECT_FALSE(hid.OpenDevice());
    EXPECT_EQ(log.Messages(), Messages{"CreateFile for write error."});
    sim->SetOpenFails(jt6os::HidAccess::Write, false);

    log.Clear();
    sim->SetOpenFails(jt6os::HidAccess::Read, true);
    EXPECT_FALSE(hid.OpenDevice());
    EXPECT_TRUE(log.Messages().empty());
    // The write handle was opened before the read open failed, so the failure path has to release
    // it.
    EXPECT_EQ(sim->OpenHandleCount(), 0) << "the write handle is closed again";
    sim->SetOpenFails(jt6os::HidAccess::Read, false);

    EXPECT_FALSE(hid.IsOpen());
    EXPECT_EQ(hid.GetOutputPayloadSize(), -1);
    EXPECT_TRUE(hid.OpenDevice());
    // One handle for writing and one for reading.
    EXPECT_EQ(sim->OpenHandleCount(), 2);

    log.Clear();
    // A second open is refused without touching the existing handles, which the write below
    // proves.
    EXPECT_FALSE(hid.OpenDevice());
    EXPECT_EQ(log.Messages(), Messages{"One device is already opened."});
    const uint8_t byte = 7;
    EXPECT_TRUE(hid.Write(&byte, 1, 1000)) << "the open device is untouched";

    hid.CloseDevice();
    EXPECT_FALSE(hid.IsOpen());
    EXPECT_EQ(sim->OpenHandleCount(), 0);
    EXPECT_EQ(hid.GetInputPayloadSize(), -1);
    EXPECT_EQ(hid.GetOutputPayloadSize(), -1);
}

TEST_F(HidBaseTest, ReadsDeliverThePayloadTimeOutAndNeedAnOpenDevice)
{
    auto sim = backend.AddDevice();
    CHidBase hid(backend, sim->Path());
    const uint8_t* data = nullptr;
    EXPECT_EQ(hid.Read(&data, 10), DeviceRead::Failed);
    EXPECT_EQ(log.Messages(), Messages{"Please OpenDevice before Read."});

    ASSERT_TRUE(hid.OpenDevice());
    jt6sim::SimFrame frame{};
    frame[0] = 0x95;
    frame[39] = 0x42;
    sim->SendFrame(frame);
    // The frame is already queued, so the unlimited wait returns at once. The data pointer is
    // compared with the bare 40-byte frame, so it must point past the report ID.
    ASSERT_EQ(hid.Read(&data, kWaitForever), DeviceRead::Report);
    EXPECT_EQ(std::memcmp(data, frame.data(), 40), 0);
    // The only report was consumed above, so a zero time-out finds nothing. The null pointer is
    // never needed for a result without a report.
    EXPECT_EQ(hid.Read(nullptr, 0), DeviceRead::TimedOut);
    sim->Unplug();
    EXPECT_EQ(hid.Read(nullptr, kWaitForever), DeviceRead::Gone);
}

// Nothing makes the reader enter Read before CancelRead is called. The test expects Woken in
// either order, so a cancel that comes first has to stay pending for the next Read; if it were
// dropped, join would hang.
TEST_F(HidBaseTest, CancelReadEndsAnUnlimitedReadAsWoken)
{
    auto sim = backend.AddDevice();
    CHidBase hid(backend, sim->Path());
    ASSERT_TRUE(hid.OpenDevice());
    DeviceRead result = DeviceRead::Failed;
    const uint8_t* data = nullptr;
    std::thread reader([&] { result = hid.Read(&data, kWaitForever); });
    hid.CancelRead();
    reader.join();
    // Read only after join, which orders the reader's write to the variable before this access.
    EXPECT_EQ(result, DeviceRead::Woken);
    EXPECT_EQ(data, nullptr) << "no report arrived";
}

// The close may come before, during or after the start of the read, and the reader must end in
// each case, or join hangs.
TEST_F(HidBaseTest, CloseDeviceEndsAReadInProgress)
{
    auto sim = backend.AddDevice();
    CHidBase hid(backend, sim->Path());
    ASSERT_TRUE(hid.OpenDevice());
    // What the ended read reports does not matter here, only that it ends.
    std::thread reader([&] { (void)hid.Read(nullptr, kWaitForever); });
    hid.CloseDevice();
    reader.join();
    EXPECT_FALSE(hid.IsOpen());
    EXPECT_EQ(sim->OpenHandleCount(), 0);
}

TEST_F(HidBaseTest, EnumDevicesCountsEveryMatchAndStoresTheFirstTen)
{
    SimDeviceConfig other;
    other.productId = 0x0A07;
    backend.AddDevice(other);
    std::vector<std::string> matching;
    for (int i = 0; i < 11; ++i)
        matching.push_back(backend.AddDevice()->Path());
    backend.AddDevice(other);
    // Held by another program (its probe open fails): neither stored nor counted.
    backend.AddDevice()->SetHeldExclusively(true);
    matching.push_back(backend.AddDevice()->Path());

    HidPathList paths;
    // Eleven matches, then a held device that is skipped, then one more make 12. The two devices
    // with the other product ID surround the matches, so a filter that stops at the first mismatch
    // would be noticed. The paths must follow the order in which the devices were added.
    EXPECT_EQ(EnumDevices(backend, &paths, 0x34B7, 0x0A06), 12);
    for (int i = 0; i < kMaxFoundDevices; ++i)
        EXPECT_EQ(paths[i], matching[i]);
    EXPECT_EQ(EnumDevices(backend, nullptr, 0x34B7, 0x0A07), 2);
    EXPECT_EQ(EnumDevices(backend, nullptr, 0x1234, 0x0A06), 0);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(HidBaseTest, EnumDevicesReturnsTheCountReachedWhenEnumerationBreaksOff)
{
    for (int i = 0; i < 4; ++i)
        backend.AddDevice();
    struct Case {
        int error;
        const char* message;
    };
    for (const Case& c : {Case{ENOMEM, "malloc return NULL"},
                          Case{EIO, "CHidBase::EnumDevices SetupDiGetDeviceInterfaceDetail failed. error=5\n"}}) {
        SCOPED_TRACE(c.message);
        log.Clear();
        // With four devices present, the break-off at 3 leaves three counted. It is set anew for
        // each case, and EIO, which is 5 on Linux, shows up as the number in the second message.
        backend.FailEnumeration(3, c.error);
        HidPathList paths;
        EXPECT_EQ(EnumDevices(backend, &paths, 0x34B7, 0x0A06), 3);
        EXPECT_EQ(log.Messages(), Messages{c.message});
    }
}
