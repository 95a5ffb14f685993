// The hidraw handle against a SOCK_SEQPACKET socket pair, which delivers one
// whole message per read and cuts messages longer than the buffer, as a
// hidraw node does with reports.
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/os/HidrawHandle.h"

using jt6os::HidrawHandle;
using jt6os::HidReadStatus;
using jt6os::HidReportLayout;

namespace {

// One socket pair per test: the handle under test holds one end and the test plays the device on
// the other. `numbered` picks whether reports carry their own ID byte; both report lengths are 41,
// the ID byte plus 40 data bytes.
struct Node {
    explicit Node(bool numbered)
    {
        int fds[2];
        // EXPECT rather than ASSERT, because the fatal form returns from the function and cannot
        // be used in a constructor.
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
        device = fds[1];
        HidReportLayout layout;
        layout.numbered = numbered;
        layout.inputLength = 41;
        layout.outputLength = 41;
        int error = 0;
        // fds[0] goes to the handle here, so from now on the fixture closes only the device's end.
        handle = HidrawHandle::Adopt(fds[0], layout, 0, error);
    }
    ~Node()
    {
        // A test that unplugs the device closes this end itself and sets it to -1, which keeps the
        // descriptor from being closed twice.
        if (device >= 0)
            close(device);
    }
    void DeviceSends(std::vector<uint8_t> report)
    {
        ASSERT_EQ(write(device, report.data(), report.size()), ssize_t(report.size()));
    }
    std::vector<uint8_t> DeviceReceives()
    {
        std::vector<uint8_t> report(256);
        const ssize_t n = read(device, report.data(), report.size());
        // A failed read and an end of file both come out as an empty vector, so callers compare
        // sizes or contents.
        report.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return report;
    }

    int device = -1;
    std::unique_ptr<HidrawHandle> handle;
};

} // namespace

TEST(HidrawHandle, WritesPassTheReportIdByteThrough)
{
    Node node(false);
    std::vector<uint8_t> report(41, 0);
    // Marks the first and last data bytes, so a shift by one or a lost tail would show; byte 0
    // stays 0 because this device has no report IDs.
    report[1] = 0x92;
    report[40] = 0xF5;
    ASSERT_EQ(node.handle->WriteReport(report.data(), 41, 1000), 0);
    EXPECT_EQ(node.DeviceReceives(), report);
}

TEST(HidrawHandle, ReadsGiveTheReportIdInByteZero)
{
    struct Case {
        bool numbered;
        std::vector<uint8_t> sent, read;
    };
    // Without numbering the handle puts a 0 in front, so 4 bytes sent read as 5; with numbering
    // the 3 bytes already start with ID 2 and stay as they are.
    const Case cases[] = {
        {false, {0x93, 0x00, 0x00, 0xFF}, {0x00, 0x93, 0x00, 0x00, 0xFF}},
        {true, {0x02, 0x93, 0x11}, {0x02, 0x93, 0x11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbered ? "numbered" : "unnumbered");
        Node node(c.numbered);
        node.DeviceSends(c.sent);
        uint8_t buffer[128] = {};
        const auto result = node.handle->ReadReport(buffer, 41, 1000);
        ASSERT_EQ(result.status, HidReadStatus::Report);
        EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + result.length), c.read);
    }
}

TEST(HidrawHandle, AReportLongerThanTheBufferIsCutAndTheNextStaysWhole)
{
    Node node(false);
    // Of the 64 bytes only 40 fit behind the ID byte in a 41-byte buffer. The other 24 are dropped
    // with their message, so the next read gives just the ID byte and 0x95, length 2.
    node.DeviceSends(std::vector<uint8_t>(64, 0xAB));
    node.DeviceSends({0x95});
    uint8_t buffer[41] = {};
    auto result = node.handle->ReadReport(buffer, 41, 1000);
    ASSERT_EQ(result.status, HidReadStatus::Report);
    EXPECT_EQ(result.length, 41);
    EXPECT_EQ(buffer[40], 0xAB);
    result = node.handle->ReadReport(buffer, 41, 1000);
    ASSERT_EQ(result.status, HidReadStatus::Report);
    EXPECT_EQ(result.length, 2);
    EXPECT_EQ(buffer[1], 0x95);
}

TEST(HidrawHandle, ReadsTimeOutAndFailWhenTheDeviceGoes)
{
    Node node(false);
    uint8_t buffer[41];
    // A time-out of 0 polls once, while 20 waits first; with nothing queued both must end the same
    // way.
    EXPECT_EQ(node.handle->ReadReport(buffer, 41, 0).status, HidReadStatus::TimedOut);
    EXPECT_EQ(node.handle->ReadReport(buffer, 41, 20).status, HidReadStatus::TimedOut);
    close(node.device);
    node.device = -1;
    // The endless wait must still return once the peer is gone, and the closed end is reported as
    // ENODEV.
    const auto result = node.handle->ReadReport(buffer, 41, jt6os::kHidWaitForever);
    EXPECT_EQ(result.status, HidReadStatus::Failed);
    EXPECT_EQ(result.error, ENODEV);
    EXPECT_NE(node.handle->WriteReport(buffer, 41, 1000), 0);
}

// Fills the socket with 41-byte reports until a write has waited its 20 ms in vain. The bound of
// 100000 only keeps the loop finite should no write ever time out.
TEST(HidrawHandle, AWriteTheDeviceDoesNotTakeEndsWithItsTimeOut)
{
    Node node(false);
    const std::vector<uint8_t> report(41, 0x94);
    int result = 0;
    int written = 0;
    // The device reads nothing: once its buffer is full, a write waits.
    while (written < 100000 && (result = node.handle->WriteReport(report.data(), 41, 20)) == 0)
        ++written;
    EXPECT_EQ(result, ETIMEDOUT);
    EXPECT_GT(written, 0);
    // Taking one report out makes room for the last write, and its size shows that the queued
    // report is whole.
    ASSERT_EQ(node.DeviceReceives().size(), 41u);
    EXPECT_EQ(node.handle->WriteReport(report.data(), 41, 1000), 0) << "room again";
}

TEST(HidrawHandle, WakeEndsABlockedReadAndIsNotLostBeforeOne)
{
    Node node(false);
    uint8_t buffer[41];
    HidReadStatus status = HidReadStatus::Report;
    // Wake may run before or after the thread enters ReadReport, and both orders must give Woken.
    // `status` starts as Report so that the result has to come from the read, and it is looked at
    // only after join.
    std::thread reader([&] { status = node.handle->ReadReport(buffer, 41, jt6os::kHidWaitForever).status; });
    node.handle->Wake();
    reader.join();
    EXPECT_EQ(status, HidReadStatus::Woken);

    // Here the wake surely comes first: it must be kept for the next read and then be used up, so
    // the read after that times out.
    node.handle->Wake();
    EXPECT_EQ(node.handle->ReadReport(buffer, 41, jt6os::kHidWaitForever).status, HidReadStatus::Woken);
    EXPECT_EQ(node.handle->ReadReport(buffer, 41, 0).status, HidReadStatus::TimedOut) << "one wake, one read";
}

TEST(HidrawHandle, UnknownReportLengthsAreReported)
{
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
    int error = 0;
    // Adopting still succeeds without a layout; the EINVAL passed along is what GetReportLengths
    // later hands back as its error.
    auto handle = HidrawHandle::Adopt(fds[0], std::nullopt, EINVAL, error);
    ASSERT_TRUE(handle);
    jt6os::HidReportLengths lengths;
    EXPECT_FALSE(handle->GetReportLengths(lengths, error));
    EXPECT_EQ(error, EINVAL);
    close(fds[1]);
}
