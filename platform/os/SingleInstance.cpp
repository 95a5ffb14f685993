#include "platform/os/SingleInstance.h"

#include "platform/os/OsLog.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace jt6os {

namespace {

constexpr char showRequest[] = "show\n";
constexpr std::size_t showRequestLength = sizeof showRequest - 1;
// How long a client may take to send its request once it is connected.
constexpr int requestTimeoutMs = 250;
// A second start may race an owner that holds the lock but has not bound its
// socket yet: it retries for up to attempts x interval.
constexpr int connectAttempts = 25;
constexpr long connectIntervalNs = 20'000'000;

bool MakeAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

SingleInstance::SingleInstance(std::string_view name, std::string runtimeFolder)
{
    if (runtimeFolder.empty())
        return;
    const std::string base = runtimeFolder + "/" + std::string(name);
    lockPath_ = base + ".lock";
    socketPath_ = base + ".sock";
}

SingleInstance::~SingleInstance() { Release(); }

SingleInstance::Status SingleInstance::Acquire()
{
    if (Held())
        return Status::Acquired;
    if (lockPath_.empty()) {
        JT6_OS_ERROR("no private runtime folder: running without the single-instance guard");
        return Status::Unguarded;
    }

    const int fd = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        JT6_OS_ERROR("cannot open the instance lock %s: %s", lockPath_.c_str(), std::strerror(errno));
        return Status::Unguarded;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        JT6_OS_ERROR("refusing the instance lock %s: not a regular file of this user", lockPath_.c_str());
        close(fd);
        return Status::Unguarded;
    }
    if ((st.st_mode & 077) != 0)
        fchmod(fd, 0600);

    int rc;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK)
            return Status::AlreadyRunning;
        JT6_OS_ERROR("cannot lock %s: %s", lockPath_.c_str(), std::strerror(error));
        return Status::Unguarded;
    }
    lockFd_ = fd;
    Listen();
    return Status::Acquired;
}

void SingleInstance::Listen()
{
    sockaddr_un address;
    if (!MakeAddress(socketPath_, address)) {
        JT6_OS_ERROR("socket path too long, show requests are not received: %s", socketPath_.c_str());
        return;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        JT6_OS_ERROR("cannot create the instance socket: %s", std::strerror(errno));
        return;
    }
    // Only the lock holder gets here, so whatever is at the path was left by
    // an owner that is gone.
    unlink(socketPath_.c_str());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        JT6_OS_ERROR("cannot listen on %s: %s", socketPath_.c_str(), std::strerror(errno));
        close(fd);
        return;
    }
    listenFd_ = fd;
}

bool SingleInstance::RequestShow() const
{
    sockaddr_un address;
    if (socketPath_.empty() || !MakeAddress(socketPath_, address))
        return false;
    for (int attempt = 0; attempt < connectAttempts; ++attempt) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            JT6_OS_ERROR("cannot make a socket to reach the running instance: %s", std::strerror(errno));
            return false;
        }
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            const bool sent =
                send(fd, showRequest, showRequestLength, MSG_NOSIGNAL) == static_cast<ssize_t>(showRequestLength);
            close(fd);
            if (!sent)
                JT6_OS_ERROR("the show request did not reach the running instance on %s", socketPath_.c_str());
            return sent;
        }
        const int error = errno;
        close(fd);
        if (error != ECONNREFUSED && error != ENOENT && error != EAGAIN)
            break;
        const timespec interval{0, connectIntervalNs};
        nanosleep(&interval, nullptr);
    }
    JT6_OS_ERROR("the running instance does not answer on %s", socketPath_.c_str());
    return false;
}

void SingleInstance::OnReadable()
{
    if (listenFd_ < 0)
        return;
    for (;;) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                JT6_OS_ERROR("accepting a show request failed: %s", std::strerror(errno));
            return;
        }
        HandleConnection(fd);
        close(fd);
    }
}

void SingleInstance::HandleConnection(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer) {
        JT6_OS_ERROR("cannot identify the sender of a show request: %s", std::strerror(errno));
        return;
    }
    if (peer.uid != geteuid()) {
        JT6_OS_ERROR("ignoring a show request from uid %u (pid %d)", static_cast<unsigned>(peer.uid),
                     static_cast<int>(peer.pid));
        return;
    }

    char request[sizeof showRequest] = {};
    std::size_t received = 0;
    while (received < showRequestLength) {
        pollfd waiter{fd, POLLIN, 0};
        if (poll(&waiter, 1, requestTimeoutMs) <= 0)
            break;
        const ssize_t n = recv(fd, request + received, showRequestLength - received, 0);
        if (n <= 0)
            break;
        received += static_cast<std::size_t>(n);
    }
    if (received != showRequestLength || std::memcmp(request, showRequest, showRequestLength) != 0) {
        JT6_OS_ERROR("ignoring an unknown request on the instance socket (pid %d)", static_cast<int>(peer.pid));
        return;
    }
    if (onShowRequest_)
        onShowRequest_();
}

void SingleInstance::Release()
{
    if (listenFd_ >= 0) {
        // Unlinked while the lock is still held, so it cannot remove the
        // socket of a newer owner.
        unlink(socketPath_.c_str());
        close(listenFd_);
        listenFd_ = -1;
    }
    if (lockFd_ >= 0) {
        close(lockFd_);
        lockFd_ = -1;
    }
}

} // namespace jt6os
