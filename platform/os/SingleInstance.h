#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One running instance per user.
//
// The instance lock is an flock() on "<runtime folder>/<name>.lock" (mode
// 0600). It dies with the process, so a crashed instance never blocks the
// next start. The owner listens on the local socket "<runtime folder>/<name>.sock";
// a later start that finds the lock taken connects there and asks the owner to
// show its window. The owner accepts requests only from its own user. A socket
// path longer than a socket address holds is reached through the folder's
// descriptor ("/proc/self/fd/<n>/<name>.sock"), so a deep runtime folder
// still works.
//
// The owner never waits for a client: connections are accepted and read
// without blocking, and a client that has not sent its whole request yet is
// kept (up to a limit; the oldest is dropped beyond it) until it does. An idle
// client therefore costs the UI thread nothing.
//
// Typical use from main():
//
//     SingleInstance instance(name, UserRuntimeFolder());
//     switch (instance.Acquire()) {
//     case SingleInstance::Status::AlreadyRunning:
//         instance.RequestShow();
//         return 0;
//     case SingleInstance::Status::Acquired:
//         instance.SetShowRequestHandler([&] { ShowMainWindow(); });
//         app.WatchFd(instance.ListenFd(), [&] { instance.OnReadable(); });
//         break;
//     case SingleInstance::Status::Unguarded:
//         break;  // logged; run without the guard rather than lock the user out
//     }

namespace jt6os {

class SingleInstance {
public:
    enum class Status {
        Acquired,       // this process is the instance
        AlreadyRunning, // another process of this user holds the lock
        Unguarded,      // no lock could be made at all (logged)
    };

    // `runtimeFolder` must be private to this user (see RuntimeFolder.h); an
    // empty folder makes Acquire() report Unguarded.
    SingleInstance(std::string_view name, std::string runtimeFolder);
    ~SingleInstance(); // releases the lock
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock without waiting and, when it is taken, starts listening
    // for show requests (replacing a socket file a crashed owner left behind).
    // Calling it again while the lock is held returns Acquired.
    [[nodiscard]] Status Acquire();

    // Whether this process holds the lock.
    bool Held() const { return lockFd_ >= 0; }

    // Asks the owner to show its window. Waits briefly for an owner that has
    // just taken the lock and is not listening yet. False when no owner answered.
    [[nodiscard]] bool RequestShow() const;

    // Stops listening and releases the lock, so a new instance can start while
    // this one tears down. Does nothing when the lock is not held.
    void Release();

    // The descriptor to watch for readability (it becomes readable when a
    // client connects or sends), or -1 when not listening.
    int ListenFd() const { return pollFd_; }

    // Handles a readable ListenFd() without blocking: accepts the waiting
    // connections, reads what the clients have sent and calls the show-request
    // handler once for each complete, valid request of this user. Connections
    // of other users and unknown requests are logged and dropped.
    void OnReadable();

    // Connected clients whose request is not complete yet.
    std::size_t PendingClients() const { return clients_.size(); }

    void SetShowRequestHandler(std::function<void()> handler) { onShowRequest_ = std::move(handler); }

    const std::string& LockPath() const { return lockPath_; }
    const std::string& SocketPath() const { return socketPath_; }

private:
    struct Client {
        int fd;
        int pid;
        std::string received;
    };

    void Listen();
    void AcceptClients();
    void AddClient(int fd);
    // Reads what `client` has sent; true when it is done with (answered or
    // refused) and is to be closed.
    bool ReadClient(Client& client);
    void DropClient(std::size_t index);

    std::string folder_;
    std::string lockPath_;
    std::string socketPath_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    int pollFd_ = -1;
    std::vector<Client> clients_;
    std::function<void()> onShowRequest_;
};

} // namespace jt6os
