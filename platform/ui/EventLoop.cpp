/*
 * Runs nested loop levels on a backend and routes its wake, frame and descriptor callbacks to
 * windows, timeline handlers and watches. Levels are numbered by the depth at which they start,
 * and Run and RunModalLoop record that number so that a later exit call can name the level to end.
 * Callbacks may change the lists being walked, so dispatch works on copies and checks them against
 * the live lists.
 */
#include "platform/ui/EventLoop.h"

#include <algorithm>

namespace SOUI {

EventLoop::EventLoop(WindowRegistry& windows, const BackendFactory& makeBackend) : windows_(windows)
{
    if (makeBackend)
        backend_ = makeBackend(*this);
    // The hook holds a raw backend pointer, so the destructor clears it before the backend goes
    // away.
    if (backend_)
        windows_.SetWakeHook([backend = backend_.get()] { backend->Wake(); });
}

EventLoop::~EventLoop()
{
    windows_.SetWakeHook(nullptr);
    watches_.clear();
    StopFrameTimer();
}

int EventLoop::RunLevel()
{
    if (!backend_)
        return -1;
    ++depth_;
    const int code = backend_->RunLevel();
    --depth_;
    return code;
}

int EventLoop::Run(HWND mainWnd)
{
    if (!windows_.IsLive(mainWnd))
        return exitCode_;
    mainWnd_ = mainWnd;
    // Taken before RunLevel raises the depth: Run started at depth 0 is level 0, and a modal loop
    // inside it is level 1.
    mainLevel_ = depth_;
    const int code = RunLevel();
    mainLevel_.reset();
    mainWnd_ = 0;
    return code;
}

void EventLoop::Quit(int exitCode)
{
    exitCode_ = exitCode;
    // A set main level implies a backend, because without one RunLevel returns before anything can
    // call in here.
    if (mainLevel_)
        backend_->ExitLevel(*mainLevel_, exitCode);
}

void EventLoop::OnWindowDestroyed(HWND hwnd)
{
    if (hwnd == mainWnd_ && mainLevel_)
        backend_->ExitLevel(*mainLevel_, exitCode_);
}

int EventLoop::RunModalLoop()
{
    modalLevels_.push_back(depth_);
    const int code = RunLevel();
    modalLevels_.pop_back();
    return code;
}

void EventLoop::ExitModalLoop(int code)
{
    // The level stays listed until its RunLevel returns, so a second call before that targets the
    // same loop.
    if (!modalLevels_.empty() && backend_)
        backend_->ExitLevel(modalLevels_.back(), code);
}

void EventLoop::ExitAllModalLoops(int code)
{
    if (!backend_)
        return;
    for (std::size_t level : modalLevels_)
        backend_->ExitLevel(level, code);
}

void EventLoop::ProcessPendingEvents()
{
    if (backend_)
        backend_->ProcessReady();
}

void EventLoop::AddMessageFilter(IMessageFilter* filter)
{
    if (filter && std::find(filters_.begin(), filters_.end(), filter) == filters_.end())
        filters_.push_back(filter);
}

void EventLoop::RemoveMessageFilter(IMessageFilter* filter) { std::erase(filters_, filter); }

bool EventLoop::DispatchMsg(MSG& msg)
{
    // A filter added during this pass first sees the next message.
    const std::vector<IMessageFilter*> filters = filters_;
    for (IMessageFilter* f : filters) {
        // A filter removed by an earlier one no longer sees messages.
        if (std::find(filters_.begin(), filters_.end(), f) == filters_.end())
            continue;
        if (f->PreTranslateMessage(&msg))
            return false;
    }
    // Looked up after the filters ran, as one of them may have destroyed the window.
    IMessageTarget* target = windows_.Target(msg.hwnd);
    if (!target)
        return false;
    target->ProcessMessage(msg.message, msg.wParam, msg.lParam);
    return true;
}

void EventLoop::OnWake()
{
    for (MSG& m : windows_.TakePosted())
        if (windows_.IsLive(m.hwnd))
            DispatchMsg(m);
}

void EventLoop::RegisterTimelineHandler(ITimelineHandler* handler)
{
    if (!IsTimelineHandler(handler))
        timelines_.push_back(handler);
    if (!frameTimerRunning_ && backend_) {
        backend_->StartFrameTimer(kFrameMs);
        frameTimerRunning_ = true;
    }
}

void EventLoop::UnregisterTimelineHandler(ITimelineHandler* handler)
{
    std::erase(timelines_, handler);
    if (timelines_.empty())
        StopFrameTimer();
}

bool EventLoop::IsTimelineHandler(const ITimelineHandler* handler) const
{
    return std::find(timelines_.begin(), timelines_.end(), handler) != timelines_.end();
}

void EventLoop::StopFrameTimer()
{
    if (frameTimerRunning_)
        backend_->StopFrameTimer();
    frameTimerRunning_ = false;
}

void EventLoop::OnFrame()
{
    // Handlers may unregister themselves (or others) while the frame runs.
    const std::vector<ITimelineHandler*> frame = timelines_;
    for (ITimelineHandler* h : frame)
        if (IsTimelineHandler(h))
            h->OnNextFrame();
    if (timelines_.empty())
        StopFrameTimer();
}

int EventLoop::WatchFd(int fd, std::function<void()> onReadable)
{
    if (!backend_ || fd < 0 || !onReadable)
        return 0;
    const int id = nextWatch_;
    if (!backend_->Watch(id, fd))
        return 0;
    // An id is used up only on success; counting starts at 1, which keeps 0 free to mean failure.
    ++nextWatch_;
    watches_[id] = std::move(onReadable);
    return id;
}

void EventLoop::UnwatchFd(int watchId)
{
    if (watches_.erase(watchId) != 0)
        backend_->Unwatch(watchId);
}

void EventLoop::OnReadable(int watchId)
{
    auto it = watches_.find(watchId);
    // A notification for a watch that has already ended is ignored.
    if (it == watches_.end())
        return;
    // The callback may end its own watch.
    const std::function<void()> onReadable = it->second;
    onReadable();
}

} // namespace SOUI
