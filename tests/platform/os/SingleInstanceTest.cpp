#include "platform/os/SingleInstance.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using jt6os::SingleInstance;
using Status = SingleInstance::Status;
using jt6test::TempFolder;

namespace {

constexpr char name[] = "{264F6D43-436A-43F4-BB0E-E0B1FD683E75}";

// A pipe whose ends are closed at the end of the test.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe()
    {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        read = fds[0];
        write = fds[1];
    }
    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
    void closeRead()
    {
        if (read >= 0)
            close(read);
        read = -1;
    }
    void closeWrite()
    {
        if (write >= 0)
            close(write);
        write = -1;
    }
};

char StatusByte(Status s)
{
    switch (s) {
    case Status::Acquired: return 'A';
    case Status::AlreadyRunning: return 'R';
    case Status::Unguarded: return 'U';
    }
    return '?';
}

// Waits until `fd` is readable, as the shell's event loop would.
bool WaitReadable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 10'000) == 1;
}

int WaitChild(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// A raw client: connects to the owner's socket and sends `bytes`.
bool SendRaw(const std::string& socketPath, std::string_view bytes)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                    && send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    close(fd);
    return ok;
}

class SingleInstanceTest : public testing::Test {
protected:
    TempFolder runtime;
};

} // namespace

TEST_F(SingleInstanceTest, SecondStartSeesTheFirstAndItsShowRequestReachesIt)
{
    SingleInstance first(name, runtime.str());
    int shown = 0;
    first.setShowRequestHandler([&] { ++shown; });
    ASSERT_EQ(first.acquire(), Status::Acquired);
    EXPECT_TRUE(first.held());
    ASSERT_GE(first.listenFd(), 0);
    EXPECT_EQ(first.acquire(), Status::Acquired) << "acquiring again while holding changes nothing";

    struct stat st {};
    ASSERT_EQ(stat(first.lockPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(first.lockPath(), runtime.str() + "/" + name + ".lock");

    // A second start in another process.
    const pid_t child = fork();
    if (child == 0) {
        SingleInstance second(name, runtime.str());
        const Status status = second.acquire();
        _exit(status == Status::AlreadyRunning && !second.held() && second.requestShow() ? 0 : 1);
    }
    const int status = WaitChild(child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ASSERT_TRUE(WaitReadable(first.listenFd()));
    first.onReadable();
    EXPECT_EQ(shown, 1);

    // Requests of a second object in this process reach the owner just the same.
    SingleInstance third(name, runtime.str());
    EXPECT_EQ(third.acquire(), Status::AlreadyRunning);
    EXPECT_TRUE(third.requestShow());
    EXPECT_TRUE(third.requestShow());
    first.onReadable();
    EXPECT_EQ(shown, 3);
}

TEST_F(SingleInstanceTest, ReleaseLetsANewInstanceStartWhileTheOldObjectLives)
{
    SingleInstance old(name, runtime.str());
    ASSERT_EQ(old.acquire(), Status::Acquired);
    old.release();
    EXPECT_FALSE(old.held());
    EXPECT_EQ(old.listenFd(), -1);
    old.release();

    SingleInstance fresh(name, runtime.str());
    int shown = 0;
    fresh.setShowRequestHandler([&] { ++shown; });
    EXPECT_EQ(fresh.acquire(), Status::Acquired);
    // The old object's destructor must not remove the new owner's socket.
    {
        SingleInstance gone(name, runtime.str());
        EXPECT_EQ(gone.acquire(), Status::AlreadyRunning);
    }
    SingleInstance asker(name, runtime.str());
    EXPECT_TRUE(asker.requestShow());
    fresh.onReadable();
    EXPECT_EQ(shown, 1);

    fresh.release();
    EXPECT_FALSE(asker.requestShow()) << "nobody answers once the owner is gone";
}

TEST_F(SingleInstanceTest, KilledOwnerNeverBlocksTheNextStart)
{
    Pipe ready;
    const pid_t owner = fork();
    if (owner == 0) {
        SingleInstance instance(name, runtime.str());
        const char byte = StatusByte(instance.acquire());
        (void)!write(ready.write, &byte, 1);
        for (;;)
            pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready.read, &byte, 1), 1);
    ASSERT_EQ(byte, 'A');
    {
        SingleInstance blocked(name, runtime.str());
        EXPECT_EQ(blocked.acquire(), Status::AlreadyRunning);
    }
    kill(owner, SIGKILL);
    WaitChild(owner);

    // The dead owner left its lock file and socket file behind.
    SingleInstance next(name, runtime.str());
    ASSERT_TRUE(std::filesystem::exists(next.socketPath()));
    int shown = 0;
    next.setShowRequestHandler([&] { ++shown; });
    ASSERT_EQ(next.acquire(), Status::Acquired);
    SingleInstance asker(name, runtime.str());
    EXPECT_TRUE(asker.requestShow());
    next.onReadable();
    EXPECT_EQ(shown, 1);
}

TEST_F(SingleInstanceTest, TwentyConcurrentStartsLeaveExactlyOneOwner)
{
    constexpr int starts = 20;
    Pipe go;
    Pipe results;
    Pipe release;
    std::vector<pid_t> children;
    for (int i = 0; i < starts; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            go.closeWrite();
            release.closeWrite();
            char byte;
            (void)!read(go.read, &byte, 1); // all start together when the parent closes `go`
            SingleInstance instance(name, runtime.str());
            const char status = StatusByte(instance.acquire());
            (void)!write(results.write, &status, 1);
            (void)!read(release.read, &byte, 1); // the owner holds the lock until the count is done
            _exit(0);
        }
        children.push_back(pid);
    }
    go.closeWrite();
    results.closeWrite();

    std::string statuses;
    char byte;
    while (statuses.size() < starts && read(results.read, &byte, 1) == 1)
        statuses += byte;
    release.closeWrite();
    for (pid_t pid : children)
        WaitChild(pid);

    ASSERT_EQ(statuses.size(), static_cast<std::size_t>(starts));
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 'A'), 1) << statuses;
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 'R'), starts - 1) << statuses;
}

TEST_F(SingleInstanceTest, OnlyShowRequestsOfThisUserCount)
{
    SingleInstance owner(name, runtime.str());
    int shown = 0;
    owner.setShowRequestHandler([&] { ++shown; });
    ASSERT_EQ(owner.acquire(), Status::Acquired);

    EXPECT_TRUE(SendRaw(owner.socketPath(), "open /etc/passwd\n"));
    EXPECT_TRUE(SendRaw(owner.socketPath(), ""));
    owner.onReadable();
    EXPECT_EQ(shown, 0) << "unknown or empty requests are dropped";

    if (geteuid() == 0) {
        // Let another user reach the socket, as a misconfigured folder would.
        chmod(runtime.str().c_str(), 0711);
        chmod(owner.socketPath().c_str(), 0777);
        const pid_t child = fork();
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(2);
            _exit(SendRaw(owner.socketPath(), "show\n") ? 0 : 1);
        }
        const int status = WaitChild(child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user could not connect";
        owner.onReadable();
        EXPECT_EQ(shown, 0) << "a request of another user is ignored";
    }

    EXPECT_TRUE(SendRaw(owner.socketPath(), "show\n"));
    owner.onReadable();
    EXPECT_EQ(shown, 1);
}

TEST_F(SingleInstanceTest, RunsUnguardedWhenNoLockCanBeMade)
{
    SingleInstance noFolder(name, "");
    EXPECT_EQ(noFolder.acquire(), Status::Unguarded);
    EXPECT_FALSE(noFolder.held());
    EXPECT_FALSE(noFolder.requestShow());

    // A lock file replaced by a symbolic link is not followed.
    const std::string lock = runtime.str() + "/" + name + ".lock";
    ASSERT_EQ(symlink((runtime.str() + "/elsewhere").c_str(), lock.c_str()), 0);
    SingleInstance squatted(name, runtime.str());
    EXPECT_EQ(squatted.acquire(), Status::Unguarded);
    EXPECT_FALSE(std::filesystem::exists(runtime.path / "elsewhere"));

    if (geteuid() == 0) {
        unlink(lock.c_str());
        std::ofstream(lock) << "";
        ASSERT_EQ(chown(lock.c_str(), 65534, 65534), 0);
        SingleInstance foreign(name, runtime.str());
        EXPECT_EQ(foreign.acquire(), Status::Unguarded) << "a lock file of another user is refused";
    }
}
