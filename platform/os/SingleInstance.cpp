/*
 * Lets one process per name and runtime folder be the owner, and lets later starts ask it to show
 * itself. Acquire takes an flock on the lock file; the holder then listens on a socket beside it,
 * while a process told AlreadyRunning can call RequestShow to send a fixed request there. On the
 * owner's side OnReadable must be called when `pollFd_` becomes readable: it accepts clients,
 * collects their bytes without blocking and runs `onShowRequest_` for a complete request. Release
 * undoes this in an order that keeps the lock until last.
 */
#include "platform/os/SingleInstance.h"

#include "platform/os/OsLog.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace jt6os {

namespace {

constexpr char showRequest[] = "show\n";
// Without the terminating null, which is not sent: 5 bytes.
constexpr std::size_t showRequestLength = sizeof showRequest - 1;
// Clients kept while their request is incomplete; beyond it the oldest goes.
constexpr std::size_t maxPendingClients = 64;
// A second start may race an owner that holds the lock but has not bound its
// socket yet: it retries for up to attempts x interval.
constexpr int connectAttempts = 25;
// 20 ms, so 25 attempts wait half a second in all.
constexpr long connectIntervalNs = 20'000'000;

// The address of the socket file `name` in `folder`. A path that does not fit
// in sun_path goes through a descriptor of the folder, which `folderFd`
// receives and the caller closes after bind or connect.
bool MakeAddress(const std::string& folder, std::string_view name, sockaddr_un& address, int& folderFd)
{
    address = {};
    address.sun_family = AF_UNIX;
    folderFd = -1;
    std::string path = folder + "/" + std::string(name);
    // The terminating null must fit too. On Linux sun_path has 108 bytes, so a path of 107
    // characters is used as it is and one of 108 takes the detour.
    if (path.size() >= sizeof address.sun_path) {
        folderFd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0)
            return false;
        // However long the folder is, the path is now short: descriptor 7 and "a.sock" give
        // "/proc/self/fd/7/a.sock". It resolves only while the descriptor is open.
        path = "/proc/self/fd/" + std::to_string(folderFd) + "/" + std::string(name);
        if (path.size() >= sizeof address.sun_path) {
            close(folderFd);
            folderFd = -1;
            return false;
        }
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

// Only works out the paths. With an empty folder they stay empty, which makes Acquire return
// Unguarded and RequestShow return false.
SingleInstance::SingleInstance(std::string_view name, std::string runtimeFolder)
{
    if (runtimeFolder.empty())
        return;
    folder_ = std::move(runtimeFolder);
    const std::string base = folder_ + "/" + std::string(name);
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

    // O_NOFOLLOW refuses a symbolic link at the path, and O_NONBLOCK keeps the open from waiting
    // on something that is not a regular file. O_CLOEXEC matters for the lock: a started program
    // that inherited the descriptor would keep the flock after this process has gone.
    const int fd = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        JT6_OS_ERROR("cannot open the instance lock %s (running without the single-instance guard): %s",
                     lockPath_.c_str(), std::strerror(errno));
        return Status::Unguarded;
    }
    struct stat st {};
    // Checks the open descriptor, not the path, so what was checked is also what gets locked.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        JT6_OS_ERROR("refusing the instance lock %s: not a regular file of this user (running without the "
                     "single-instance guard)",
                     lockPath_.c_str());
        close(fd);
        return Status::Unguarded;
    }
    // The mode given to open counts only for a new file. An existing one with mode 0644 has 044
    // left after the mask and is narrowed to 0600.
    if ((st.st_mode & 077) != 0)
        fchmod(fd, 0600);

    int rc;
    do {
        // Does not wait: a lock held elsewhere fails at once with EWOULDBLOCK. The kernel drops
        // the lock when its holder ends, so a crashed owner leaves only the file behind, which
        // does not count as running.
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK)
            return Status::AlreadyRunning;
        JT6_OS_ERROR("cannot lock %s (running without the single-instance guard): %s", lockPath_.c_str(),
                     std::strerror(error));
        return Status::Unguarded;
    }
    lockFd_ = fd;
    // A failure in here is only logged. The lock is held all the same, so the result stays
    // Acquired and just the show requests are missing.
    Listen();
    return Status::Acquired;
}

void SingleInstance::Listen()
{
    // Cuts the file name back out, since MakeAddress joins folder and name itself: from
    // "/r/a.sock" with folder "/r", substr(3) gives "a.sock".
    const std::string name = socketPath_.substr(folder_.size() + 1);
    sockaddr_un address;
    int folderFd = -1;
    if (!MakeAddress(folder_, name, address, folderFd)) {
        JT6_OS_ERROR("cannot address the instance socket %s: %s; show requests are not received", socketPath_.c_str(),
                     std::strerror(errno));
        return;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int poller = epoll_create1(EPOLL_CLOEXEC);
    // Only the lock holder gets here, so whatever is at the path was left by
    // an owner that is gone.
    unlink(socketPath_.c_str());
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    // The chain stops at the first step that fails, and a descriptor that could not be made is not
    // used.
    const bool listening = fd >= 0 && poller >= 0
                           && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                           && ::listen(fd, 64) == 0 && epoll_ctl(poller, EPOLL_CTL_ADD, fd, &event) == 0;
    const int error = errno;
    if (folderFd >= 0)
        close(folderFd);
    if (!listening) {
        JT6_OS_ERROR("cannot listen on %s: %s; show requests are not received", socketPath_.c_str(),
                     std::strerror(error));
        if (fd >= 0)
            close(fd);
        if (poller >= 0)
            close(poller);
        return;
    }
    // Set together and only on success; otherwise both stay negative, and OnReadable and Release
    // pass over them.
    listenFd_ = fd;
    pollFd_ = poller;
}

// True means the whole request was handed to the socket, not that the owner has acted on it; no
// answer is read.
bool SingleInstance::RequestShow() const
{
    if (socketPath_.empty())
        return false;
    const std::string name = socketPath_.substr(folder_.size() + 1);
    for (int attempt = 0; attempt < connectAttempts; ++attempt) {
        sockaddr_un address;
        int folderFd = -1;
        if (!MakeAddress(folder_, name, address, folderFd)) {
            JT6_OS_ERROR("cannot address the running instance at %s: %s", socketPath_.c_str(), std::strerror(errno));
            return false;
        }
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            JT6_OS_ERROR("cannot make a socket to reach the running instance: %s", std::strerror(errno));
            if (folderFd >= 0)
                close(folderFd);
            return false;
        }
        const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        const int error = errno;
        if (folderFd >= 0)
            close(folderFd);
        if (connected) {
            // MSG_NOSIGNAL turns a connection closed by the owner into an error return instead of
            // a SIGPIPE that would end this process.
            const bool sent =
                send(fd, showRequest, showRequestLength, MSG_NOSIGNAL) == static_cast<ssize_t>(showRequestLength);
            close(fd);
            if (!sent)
                JT6_OS_ERROR("the show request did not reach the running instance on %s", socketPath_.c_str());
            return sent;
        }
        close(fd);
        // ENOENT means the socket file is not there yet, ECONNREFUSED that nobody listens on it;
        // both can pass while the owner is starting. Other errors would not go away by waiting.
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
    if (pollFd_ < 0)
        return;
    epoll_event events[16];
    // Timeout 0, so this never waits. The poll set is level-triggered: what does not fit in 16
    // events is reported again at the next call.
    const int count = epoll_wait(pollFd_, events, 16, 0);
    for (int i = 0; i < count; ++i) {
        const int fd = events[i].data.fd;
        if (fd == listenFd_) {
            AcceptClients();
            continue;
        }
        // A client dropped while handling an earlier event is no longer found.
        for (std::size_t k = 0; k < clients_.size(); ++k) {
            if (clients_[k].fd == fd) {
                if (ReadClient(clients_[k]))
                    DropClient(k);
                break;
            }
        }
    }
}

// Takes connections until none is waiting; the listening socket is non-blocking, so the loop ends
// with EAGAIN. The flags are passed again because accepted sockets do not inherit them.
void SingleInstance::AcceptClients()
{
    for (;;) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                JT6_OS_ERROR("accepting a show request failed: %s", std::strerror(errno));
            return;
        }
        AddClient(fd);
    }
}

// Takes over `fd`: it is either closed here or kept in `clients_`.
void SingleInstance::AddClient(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer) {
        JT6_OS_ERROR("cannot identify the sender of a show request: %s", std::strerror(errno));
        close(fd);
        return;
    }
    if (peer.uid != geteuid()) {
        JT6_OS_ERROR("ignoring a show request from uid %u (pid %d)", static_cast<unsigned>(peer.uid),
                     static_cast<int>(peer.pid));
        close(fd);
        return;
    }
    // Tries to read at once, since the request has often arrived with the connection. Only a
    // client whose request is incomplete goes into the poll set.
    Client client{fd, static_cast<int>(peer.pid), {}};
    if (ReadClient(client)) {
        close(fd);
        return;
    }
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = fd;
    if (epoll_ctl(pollFd_, EPOLL_CTL_ADD, fd, &event) != 0) {
        JT6_OS_ERROR("cannot wait for the request of pid %d: %s", client.pid, std::strerror(errno));
        close(fd);
        return;
    }
    // New clients are appended, so index 0 is the oldest: with 64 kept, the 65th pushes out the
    // first.
    if (clients_.size() >= maxPendingClients) {
        JT6_OS_ERROR("too many silent clients on the instance socket: dropping the one of pid %d", clients_[0].pid);
        DropClient(0);
    }
    clients_.push_back(std::move(client));
}

// True means the client is finished, whether its request was carried out, unknown or cut short,
// and the caller must close it. False means that more bytes may come.
bool SingleInstance::ReadClient(Client& client)
{
    while (client.received.size() < showRequestLength) {
        char buffer[showRequestLength];
        // Asks only for what is missing, so `received` cannot grow past 5 bytes: after "sh" at
        // most 3 more are read.
        const ssize_t n = recv(client.fd, buffer, showRequestLength - client.received.size(), MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false; // more may come; the client waits in the poll set
        if (n <= 0)
            break; // closed early, or failed
        client.received.append(buffer, static_cast<std::size_t>(n));
    }
    if (client.received != std::string_view(showRequest, showRequestLength)) {
        JT6_OS_ERROR("ignoring an unknown request on the instance socket (pid %d)", client.pid);
        return true;
    }
    if (onShowRequest_)
        onShowRequest_();
    return true;
}

void SingleInstance::DropClient(std::size_t index)
{
    // Closing the descriptor also takes it out of the poll set.
    close(clients_[index].fd);
    // Later clients move down by one, so an index held by a caller is stale afterwards; the order
    // by age is kept.
    clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(index));
}

// May be called repeatedly, as each descriptor is set to -1 once closed; the destructor relies on
// that.
void SingleInstance::Release()
{
    while (!clients_.empty())
        DropClient(clients_.size() - 1);
    if (pollFd_ >= 0) {
        close(pollFd_);
        pollFd_ = -1;
    }
    if (listenFd_ >= 0) {
        // Unlinked while the lock is still held, so it cannot remove the
        // socket of a newer owner.
        unlink(socketPath_.c_str());
        close(listenFd_);
        listenFd_ = -1;
    }
    // Closing gives up the flock. The lock file stays: if it were removed, one process could hold
    // a lock on the deleted file while another locks a new one.
    if (lockFd_ >= 0) {
        close(lockFd_);
        lockFd_ = -1;
    }
}

} // namespace jt6os
