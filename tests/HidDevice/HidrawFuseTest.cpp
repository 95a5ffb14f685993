// The Linux hidraw path against a kernel file node: a FUSE file that answers
// like a JT6's hidraw node (jt6-fuse-hidraw), opened through the hidraw
// backend by path, carrying a transfer, then failing as an unplugged
// device's node does. Needs /dev/fuse and the right to mount (the test stack
// runs as a user who has both); without them the test fails.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "HidDevice/Device/HidBase.h"
#include "HidDevice/DeviceCommands.h"
#include "HidDevice/DeviceManager/DeviceManager.h"
#include "HidDevice/ParameterController.h"
#include "LogCapture.h"
#include "platform/os/HidInterfacePath.h"

namespace {

// The FUSE node, mounted on a fresh folder for the life of the object.
class FuseNode {
public:
    FuseNode()
    {
        char dir[] = "/tmp/jt6-fuse-XXXXXX";
        if (!mkdtemp(dir))
            return;
        mount_ = dir;
        int out[2];
        if (pipe(out) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(JT6_FUSE_HIDRAW, JT6_FUSE_HIDRAW, mount_.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        pollfd ready{out[0], POLLIN, 0};
        char line[8] = {};
        ready_ = poll(&ready, 1, 10000) == 1 && read(out[0], line, 5) == 5 && std::string(line) == "ready";
        close(out[0]);
    }
    ~FuseNode()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!mount_.empty())
            rmdir(mount_.c_str());
    }
    bool Ready() const { return ready_; }
    std::string NodePath() const { return mount_ + "/hidraw0"; }
    void Unplug() const { std::ofstream(mount_ + "/control") << "unplug"; }

private:
    std::string mount_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

} // namespace

TEST(HidrawFuseNode, OpensByPathCarriesATransferAndClosesWhenTheNodeFails)
{
    LogCapture log;
    FuseNode fuse;
    ASSERT_TRUE(fuse.Ready()) << "jt6-fuse-hidraw did not mount (is /dev/fuse there and may this user mount?)";
    const std::string path = jt6os::MakeHidInterfacePath(fuse.NodePath(), 0x34B7, 0x0A06);
    auto backend = jt6os::CreateLinuxHidBackend();

    int error = 0;
    auto handle = backend->Open(path, jt6os::HidAccess::ReadWrite, error);
    ASSERT_TRUE(handle) << std::strerror(error);
    jt6os::HidReportLengths lengths;
    ASSERT_TRUE(handle->GetReportLengths(lengths, error));
    EXPECT_EQ(lengths.input, 41);
    EXPECT_EQ(lengths.output, 41);
    handle.reset();

    CHidBase device(*backend, path);
    CParameterController protocol;
    CDeviceManager manager;
    std::promise<void> lost;
    manager.SetLostHandler([&] { lost.set_value(); });
    ASSERT_TRUE(manager.Open(&device, &protocol));
    uint8_t frame[kFrameLength];
    uint8_t reply[kFrameLength];
    BuildKeyLoadBeginFrame(frame, 1, 64);
    ASSERT_TRUE(manager.SendAndReceive(frame, reply, 3, 1000));
    EXPECT_EQ(reply[0], 0x93);
    const uint8_t block[32] = {7, 8, 9};
    for (uint16_t index = 0; index < 2; ++index) {
        BuildKeyLoadDataFrame(frame, index, block, 32);
        ASSERT_TRUE(manager.SendAndReceive(frame, reply, 3, 1000));
        EXPECT_EQ(reply[0], 0x95);
    }

    fuse.Unplug();
    ASSERT_EQ(lost.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(manager.IsOpen());
    EXPECT_FALSE(device.IsOpen()) << "ENODEV closed the device";
    BuildKeyLoadDataFrame(frame, 2, block, 32);
    EXPECT_FALSE(manager.SendAndReceive(frame, reply, 3, 1000));
    manager.Close();
}
