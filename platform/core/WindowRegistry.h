#pragma once

#include "platform/core/IMessageTarget.h"
#include "platform/core/Messages.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace SOUI {

// The window registry: window handles (HWND) are ids that name message
// targets, never pointers, and they are not reused while the process runs. A
// handle of a target that is gone is simply unknown, so posting to it fails
// and touches nothing.
//
// The registry also owns the queue of posted messages. Post is thread-safe;
// the UI loop takes the queued messages with TakePosted and delivers them.
// When the first message of a batch is queued, the registry calls the wake
// hook, which the UI loop sets to wake its thread.
//
// One registry is installed at a time: the application object's. That
// installation is the process's application record; the handle functions
// (WindowHandles.h) find the registry through it from any thread.
class WindowRegistry {
public:
    WindowRegistry() = default;
    // Uninstalls the registry when it is the installed one.
    virtual ~WindowRegistry();
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    // Makes this the installed registry. False, changing nothing, when
    // another one is installed.
    [[nodiscard]] bool Install();
    // Uninstalls this registry when it is the installed one. Posts through
    // the handle functions fail from then on.
    void Uninstall();
    // The installed registry, or nullptr. Thread-safe.
    static WindowRegistry* Installed();

    // Gives `target` a new handle (never 0, never one given before). The
    // target is borrowed until Unregister.
    [[nodiscard]] HWND Register(IMessageTarget* target);
    // Forgets the handle and drops the messages queued for it. Unknown
    // handles are ignored.
    void Unregister(HWND hwnd);
    // The live target of a handle, or nullptr. UI thread only: the target is
    // only safe to use on the thread that unregisters it.
    IMessageTarget* Target(HWND hwnd) const;
    // Whether the handle names a live target. Thread-safe.
    bool IsLive(HWND hwnd) const;
    // The live handles, in the order they were given.
    std::vector<HWND> Handles() const;

    // Queues a message for a live handle; thread-safe. False, queueing
    // nothing, for a handle that is unknown or gone.
    [[nodiscard]] bool Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Takes every queued message, oldest first. The next Post starts a new
    // batch (and calls the wake hook again).
    std::deque<MSG> TakePosted();
    // Called, from the posting thread and with the registry locked, when a
    // message is queued and no batch is waiting; it must not call back into
    // the registry. An empty hook removes it.
    void SetWakeHook(std::function<void()> wake);

private:
    mutable std::mutex mutex_;
    std::map<HWND, IMessageTarget*> targets_;
    HWND nextHandle_ = 0x10000;
    std::deque<MSG> queue_;
    bool batchWaiting_ = false;
    std::function<void()> wake_;
};

} // namespace SOUI
