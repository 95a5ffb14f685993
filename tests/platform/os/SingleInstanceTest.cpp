#include "platform/os/SingleInstance.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <memory>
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
        CloseRead();
        CloseWrite();
    }
    void CloseRead()
    {
        if (read >= 0)
            close(read);
        read = -1;
    }
    void CloseWrite()
    {
        if (write >= 0)
            close(write);
        write = -1;
    }
};

// Packs a status into one byte that a child can send to its parent through a pipe.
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
    // Gives up after ten seconds, so a lost request fails the test instead of hanging it.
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
    SingleInstance first(name, runtime.Str());
    int shown = 0;
    first.SetShowRequestHandler([&] { ++shown; });
    ASSERT_EQ(first.Acquire(), Status::Acquired);
    EXPECT_TRUE(first.Held());
    ASSERT_GE(first.ListenFd(), 0);
    EXPECT_EQ(first.Acquire(), Status::Acquired) << "acquiring again while holding changes nothing";

    struct stat st {};
    ASSERT_EQ(stat(first.LockPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(first.LockPath(), runtime.Str() + "/" + name + ".lock");

    // A second start in another process.
    const pid_t child = fork();
    if (child == 0) {
        SingleInstance second(name, runtime.Str());
        const Status status = second.Acquire();
        _exit(status == Status::AlreadyRunning && !second.Held() && second.RequestShow() ? 0 : 1);
    }
    const int status = WaitChild(child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ASSERT_TRUE(WaitReadable(first.ListenFd()));
    first.OnReadable();
    EXPECT_EQ(shown, 1);

    // Requests of a second object in this process reach the owner just the same.
    SingleInstance third(name, runtime.Str());
    EXPECT_EQ(third.Acquire(), Status::AlreadyRunning);
    EXPECT_TRUE(third.RequestShow());
    EXPECT_TRUE(third.RequestShow());
    first.OnReadable();
    EXPECT_EQ(shown, 3);
}

TEST_F(SingleInstanceTest, ReleaseLetsANewInstanceStartWhileTheOldObjectLives)
{
    SingleInstance old(name, runtime.Str());
    ASSERT_EQ(old.Acquire(), Status::Acquired);
    old.Release();
    EXPECT_FALSE(old.Held());
    EXPECT_EQ(old.ListenFd(), -1);
    old.Release();

    SingleInstance fresh(name, runtime.Str());
    int shown = 0;
    fresh.SetShowRequestHandler([&] { ++shown; });
    EXPECT_EQ(fresh.Acquire(), Status::Acquired);
    // The old object's destructor must not remove the new owner's socket.
    {
        SingleInstance gone(name, runtime.Str());
        EXPECT_EQ(gone.Acquire(), Status::AlreadyRunning);
    }
    SingleInstance asker(name, runtime.Str());
    EXPECT_TRUE(asker.RequestShow());
    fresh.OnReadable();
    EXPECT_EQ(shown, 1);

    fresh.Release();
    EXPECT_FALSE(asker.RequestShow()) << "nobody answers once the owner is gone";
}

TEST_F(SingleInstanceTest, KilledOwnerNeverBlocksTheNextStart)
{
    Pipe ready;
    const pid_t owner = fork();
    if (owner == 0) {
        SingleInstance instance(name, runtime.Str());
        const char byte = StatusByte(instance.Acquire());
        (void)!write(ready.write, &byte, 1);
        for (;;)
            pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready.read, &byte, 1), 1);
    ASSERT_EQ(byte, 'A');
    {
        SingleInstance blocked(name, runtime.Str());
        EXPECT_EQ(blocked.Acquire(), Status::AlreadyRunning);
    }
    kill(owner, SIGKILL);
    WaitChild(owner);

    // The dead owner left its lock file and socket file behind.
    SingleInstance next(name, runtime.Str());
    ASSERT_TRUE(std::filesystem::exists(next.SocketPath()));
    int shown = 0;
    next.SetShowRequestHandler([&] { ++shown; });
    ASSERT_EQ(next.Acquire(), Status::Acquired);
    SingleInstance asker(name, runtime.Str());
    EXPECT_TRUE(asker.RequestShow());
    next.OnReadable();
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
            go.CloseWrite();
            release.CloseWrite();
            char byte;
            (void)!read(go.read, &byte, 1); // all start together when the parent closes `go`
            SingleInstance instance(name, runtime.Str());
            const char status = StatusByte(instance.Acquire());
            (void)!write(results.write, &status, 1);
            (void)!read(release.read, &byte, 1); // the owner holds the lock until the count is done
            _exit(0);
        }
        children.push_back(pid);
    }
    go.CloseWrite();
    results.CloseWrite();

    std::string statuses;
    char byte;
    while (statuses.size() < starts && read(results.read, &byte, 1) == 1)
        statuses += byte;
    release.CloseWrite();
    for (pid_t pid : children)
        WaitChild(pid);

    ASSERT_EQ(statuses.size(), static_cast<std::size_t>(starts));
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 'A'), 1) << statuses;
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 'R'), starts - 1) << statuses;
}

TEST_F(SingleInstanceTest, OnlyShowRequestsOfThisUserCount)
{
    SingleInstance owner(name, runtime.Str());
    int shown = 0;
    owner.SetShowRequestHandler([&] { ++shown; });
    ASSERT_EQ(owner.Acquire(), Status::Acquired);

    EXPECT_TRUE(SendRaw(owner.SocketPath(), "open /etc/passwd\n"));
    EXPECT_TRUE(SendRaw(owner.SocketPath(), ""));
    owner.OnReadable();
    EXPECT_EQ(shown, 0) << "unknown or empty requests are dropped";

    if (geteuid() == 0) {
        // Let another user reach the socket, as a misconfigured folder would.
        chmod(runtime.Str().c_str(), 0711);
        chmod(owner.SocketPath().c_str(), 0777);
        const pid_t child = fork();
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(2);
            _exit(SendRaw(owner.SocketPath(), "show\n") ? 0 : 1);
        }
        const int status = WaitChild(child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user could not connect";
        owner.OnReadable();
        EXPECT_EQ(shown, 0) << "a request of another user is ignored";
    }

    EXPECT_TRUE(SendRaw(owner.SocketPath(), "show\n"));
    owner.OnReadable();
    EXPECT_EQ(shown, 1);
}

TEST_F(SingleInstanceTest, RunsUnguardedWhenNoLockCanBeMade)
{
    SingleInstance noFolder(name, "");
    EXPECT_EQ(noFolder.Acquire(), Status::Unguarded);
    EXPECT_FALSE(noFolder.Held());
    EXPECT_FALSE(noFolder.RequestShow());

    // A lock file replaced by a symbolic link is not followed.
    const std::string lock = runtime.Str() + "/" + name + ".lock";
    ASSERT_EQ(symlink((runtime.Str() + "/elsewhere").c_str(), lock.c_str()), 0);
    SingleInstance squatted(name, runtime.Str());
    EXPECT_EQ(squatted.Acquire(), Status::Unguarded);
    EXPECT_FALSE(std::filesystem::exists(runtime.path / "elsewhere"));

    if (geteuid() == 0) {
        unlink(lock.c_str());
        std::ofstream(lock) << "";
        ASSERT_EQ(chown(lock.c_str(), 65534, 65534), 0);
        SingleInstance foreign(name, runtime.Str());
        EXPECT_EQ(foreign.Acquire(), Status::Unguarded) << "a lock file of another user is refused";
    }
}

namespace {

// A client connected to the owner's socket that sends only when told to.
class IdleClient {
public:
    explicit IdleClient(const std::string& socketPath)
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~IdleClient() { close(fd_); }
    IdleClient(const IdleClient&) = delete;
    IdleClient& operator=(const IdleClient&) = delete;
    bool Connected() const { return connected_; }
    bool Send(std::string_view bytes) const
    {
        return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// A second start in another process: true when it found the owner and its
// request went through.
bool SecondStartShows(const std::string& folder)
{
    const pid_t child = fork();
    if (child == 0) {
        SingleInstance second(name, folder);
        _exit(second.Acquire() == Status::AlreadyRunning && second.RequestShow() ? 0 : 1);
    }
    const int status = WaitChild(child);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// Silent clients are parked, not waited for: the owner handles a later start
// at once, and a parked client's request still counts when it finally comes.
TEST_F(SingleInstanceTest, IdleClientsCostTheOwnerNothing)
{
    SingleInstance owner(name, runtime.Str());
    int shown = 0;
    owner.SetShowRequestHandler([&] { ++shown; });
    ASSERT_EQ(owner.Acquire(), Status::Acquired);

    std::vector<std::unique_ptr<IdleClient>> idle;
    for (int i = 0; i < 40; ++i) {
        idle.push_back(std::make_unique<IdleClient>(owner.SocketPath()));
        ASSERT_TRUE(idle.back()->Connected());
    }
    ASSERT_TRUE(idle[0]->Send("sh"));
    ASSERT_TRUE(WaitReadable(owner.ListenFd()));
    owner.OnReadable();
    EXPECT_EQ(owner.PendingClients(), 40u);
    EXPECT_EQ(shown, 0);

    ASSERT_TRUE(SecondStartShows(runtime.Str()));
    ASSERT_TRUE(WaitReadable(owner.ListenFd()));
    owner.OnReadable();
    EXPECT_EQ(shown, 1) << "the second start is answered while 40 clients stay silent";

    ASSERT_TRUE(idle[0]->Send("ow\n"));
    ASSERT_TRUE(idle[1]->Send("nonsense"));
    idle.pop_back(); // hangs up without a word
    ASSERT_TRUE(WaitReadable(owner.ListenFd()));
    while (owner.PendingClients() > 37) {
        ASSERT_TRUE(WaitReadable(owner.ListenFd()));
        owner.OnReadable();
    }
    EXPECT_EQ(shown, 2) << "a request sent in two parts counts once it is whole";
    EXPECT_EQ(owner.PendingClients(), 37u);

    // More silent clients than the owner keeps: the oldest are let go.
    for (int i = 0; i < 40; ++i)
        idle.push_back(std::make_unique<IdleClient>(owner.SocketPath()));
    ASSERT_TRUE(WaitReadable(owner.ListenFd()));
    owner.OnReadable();
    EXPECT_EQ(owner.PendingClients(), 64u);
}

// A runtime folder deeper than a socket address holds still gets its show
// requests, from a second start as from this process.
TEST_F(SingleInstanceTest, ADeepRuntimeFolderStillReceivesShowRequests)
{
    std::string deep = runtime.Str();
    while (deep.size() < 200) {
        deep += "/a-rather-long-folder-name";
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    }
    SingleInstance owner(name, deep);
    int shown = 0;
    owner.SetShowRequestHandler([&] { ++shown; });
    ASSERT_EQ(owner.Acquire(), Status::Acquired);
    ASSERT_GE(owner.ListenFd(), 0) << "the owner listens";
    struct stat st {};
    ASSERT_EQ(stat(owner.SocketPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode)) << "the socket sits in the deep folder itself";

    ASSERT_TRUE(SecondStartShows(deep));
    ASSERT_TRUE(WaitReadable(owner.ListenFd()));
    owner.OnReadable();
    EXPECT_EQ(shown, 1);

    owner.Release();
    EXPECT_NE(stat(owner.SocketPath().c_str(), &st), 0) << "the socket goes with the owner";
}
