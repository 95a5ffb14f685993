#pragma once

#include <functional>
#include <string>
#include <string_view>

// One running instance per user.
//
// The instance lock is an flock() on "<runtime folder>/<name>.lock" (mode
// 0600). It dies with the process, so a crashed instance never blocks the
// next start. The owner listens on the local socket "<runtime folder>/<name>.sock";
// a later start that finds the lock taken connects there and asks the owner to
// show its window. The owner accepts requests only from its own user.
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

    // The listening socket to watch for readability, or -1 when not listening.
    int ListenFd() const { return listenFd_; }

    // Handles a readable listening socket: accepts the waiting connections and
    // calls the show-request handler once for each valid request of this user.
    // Connections of other users and unknown requests are logged and dropped.
    void OnReadable();

    void SetShowRequestHandler(std::function<void()> handler) { onShowRequest_ = std::move(handler); }

    const std::string& LockPath() const { return lockPath_; }
    const std::string& SocketPath() const { return socketPath_; }

private:
    void Listen();
    void HandleConnection(int fd);

    std::string lockPath_;
    std::string socketPath_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::function<void()> onShowRequest_;
};

} // namespace jt6os
