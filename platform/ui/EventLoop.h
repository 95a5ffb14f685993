#pragma once

#include "platform/core/Messages.h"
#include "platform/core/WindowRegistry.h"
#include "platform/ui/IEventLoopBackend.h"
#include "platform/ui/IMessageFilter.h"
#include "platform/ui/ITimelineHandler.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace SOUI {

// The UI thread's event loop: it delivers the messages posted through a
// window registry, runs the message filters, the main loop and the nested
// modal loops, the animation frames of timeline handlers and the
// file-descriptor watches. Everything here is portable; waiting, waking,
// the frame timer and descriptor readiness come from an IEventLoopBackend.
// The application object owns one (SApplication forwards to it). UI thread
// only, except where the registry says otherwise.
class EventLoop final : private IEventLoopBackend::Client {
public:
    // Period of the animation frames.
    static constexpr int kFrameMs = 10;

    using BackendFactory = std::function<std::unique_ptr<IEventLoopBackend>(IEventLoopBackend::Client&)>;

    // Delivers the messages posted through `windows` (borrowed; it outlives
    // the loop) on the backend `makeBackend` makes. Without a factory (no
    // display) loops return -1 at once and nothing is watched or timed.
    EventLoop(WindowRegistry& windows, const BackendFactory& makeBackend);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    bool HasBackend() const { return backend_ != nullptr; }

    // --- running
    // Runs until the window `mainWnd` is destroyed (or Quit is called) and
    // returns the exit code (0 unless Quit gave another). Returns at once,
    // with that code, when `mainWnd` is not a live window.
    int Run(HWND mainWnd);
    // Ends Run with `exitCode`; before Run, sets the code it returns.
    void Quit(int exitCode);
    // Called when a window is destroyed; ends Run for its main window.
    void OnWindowDestroyed(HWND hwnd);
    // A nested loop for modal windows and menus: dispatches everything the
    // main loop does until ExitModalLoop. Loops nest and the innermost ends
    // first. Returns the code given to ExitModalLoop.
    int RunModalLoop();
    // Ends the innermost modal loop; does nothing when none runs.
    void ExitModalLoop(int code);
    // Ends every modal loop that runs: each returns `code` once the loops
    // nested inside it have returned.
    void ExitAllModalLoops(int code);
    int ModalDepth() const { return static_cast<int>(modalLevels_.size()); }
    // Handles everything that is ready now without waiting.
    void ProcessPendingEvents();

    // --- messages
    void AddMessageFilter(IMessageFilter* filter);
    void RemoveMessageFilter(IMessageFilter* filter);
    // Runs `msg` through the filters and, unless one swallowed it, delivers
    // it to its window. Returns whether it reached the window.
    bool DispatchMsg(MSG& msg);

    // --- animation frames: while any handler is registered, each gets
    // OnNextFrame every kFrameMs; with none the frame timer stops.
    void RegisterTimelineHandler(ITimelineHandler* handler);
    void UnregisterTimelineHandler(ITimelineHandler* handler);
    bool IsTimelineRunning() const { return frameTimerRunning_; }

    // --- file descriptors
    // Calls `onReadable` whenever `fd` is readable. Returns a watch id (> 0)
    // for UnwatchFd, or 0 when the descriptor cannot be watched.
    [[nodiscard]] int WatchFd(int fd, std::function<void()> onReadable);
    // Ends a watch; safe from the watch's own callback.
    void UnwatchFd(int watchId);

private:
    void OnWake() override;
    void OnFrame() override;
    void OnReadable(int watchId) override;
    int RunLevel();
    bool IsTimelineHandler(const ITimelineHandler* handler) const;
    void StopFrameTimer();

    WindowRegistry& windows_;
    std::unique_ptr<IEventLoopBackend> backend_;
    std::vector<IMessageFilter*> filters_;
    // Levels running (main and modal loops, nested in the order they began).
    std::size_t depth_ = 0;
    std::optional<std::size_t> mainLevel_;
    std::vector<std::size_t> modalLevels_;
    HWND mainWnd_ = 0;
    int exitCode_ = 0;
    std::vector<ITimelineHandler*> timelines_;
    bool frameTimerRunning_ = false;
    std::map<int, std::function<void()>> watches_;
    int nextWatch_ = 1;
};

} // namespace SOUI
