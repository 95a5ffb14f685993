// The portable event loop on a scripted backend: which native services it
// asks for and when (no frame timer while idle, one wake per batch of
// posts), and how its levels nest. MessageLoopTest runs the same loop on Qt.
#include "platform/ui/EventLoop.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <thread>
#include <vector>

using namespace SOUI;

namespace {

// Runs each level by handing the loop its wakes and then the next scripted
// step, until the level is ended.
class ScriptedBackend final : public IEventLoopBackend {
public:
    // The client is the loop under test: wakes, frames and readiness go back to it through this
    // reference, so no native event source takes part.
    explicit ScriptedBackend(Client& client) : client_(client) {}

    // Taken from the front, one per pass, and only when no wake is pending. A step may start a
    // nested level, which then takes the following steps from this same queue.
    std::deque<std::function<void()>> steps;
    // Wake calls not yet handed to the loop. It is a plain int, so a test that posts from a worker
    // joins the thread before reading it.
    int wakes = 0;
    int framePeriod = 0; // 0 while the frame timer is stopped
    std::vector<int> watched;
    bool refuseWatches = false;

    // Returns the code ExitLevel stored for this level, or -1 when the script runs out before
    // anything ended it.
    int RunLevel() override
    {
        levels_.push_back({});
        // The level is kept as an index, not a reference, because a step that nests pushes onto
        // the vector and may move its elements.
        const std::size_t level = levels_.size() - 1;
        while (!levels_[level].ended) {
            if (wakes > 0) {
                --wakes;
                client_.OnWake();
            } else if (!steps.empty()) {
                // The step leaves the queue before it runs, since a nested level started inside it
                // pops from the same deque.
                auto step = std::move(steps.front());
                steps.pop_front();
                step();
            } else {
                ADD_FAILURE() << "level " << level << " waits with nothing left to happen";
                break;
            }
        }
        // Nested levels are nested calls, so by now the inner ones have popped themselves and the
        // last element is this level again.
        const int code = levels_[level].code;
        levels_.pop_back();
        return code;
    }
    // Only marks the level; RunLevel notices once control is back in its own while condition. An
    // outer level marked while an inner one runs therefore ends after it.
    void ExitLevel(std::size_t level, int code) override
    {
        ASSERT_LT(level, levels_.size());
        levels_[level] = {true, code};
    }
    // Hands over the pending wakes without touching the scripted steps and without waiting for
    // more.
    void ProcessReady() override
    {
        while (wakes > 0) {
            --wakes;
            client_.OnWake();
        }
    }
    void Wake() override { ++wakes; }
    void StartFrameTimer(int periodMs) override { framePeriod = periodMs; }
    void StopFrameTimer() override { framePeriod = 0; }
    bool Watch(int watchId, int) override
    {
        if (refuseWatches)
            return false;
        watched.push_back(watchId);
        return true;
    }
    void Unwatch(int watchId) override { std::erase(watched, watchId); }

    void Frame() { client_.OnFrame(); }
    void Readable(int watchId) { client_.OnReadable(watchId); }

private:
    struct Level {
        bool ended = false;
        int code = -1;
    };
    Client& client_;
    std::vector<Level> levels_;
};

class Recorder final : public IMessageTarget {
public:
    std::vector<MSG> seen;
    LRESULT ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        seen.push_back({0, msg, wParam, lParam});
        return 0;
    }
};

class EventLoopTest : public testing::Test {
protected:
    // Members initialise in this order: loop and hwnd both use windows, and hwnd also needs
    // target.
    WindowRegistry windows;
    ScriptedBackend* backend = nullptr;
    // The factory hands ownership away in the returned pointer and keeps a raw one, so that tests
    // can drive the backend and read what was asked of it.
    EventLoop loop{windows, [this](IEventLoopBackend::Client& client) {
                       auto made = std::make_unique<ScriptedBackend>(client);
                       backend = made.get();
                       return made;
                   }};
    Recorder target;
    const HWND hwnd = windows.Register(&target);
};

TEST_F(EventLoopTest, FrameTimerRunsOnlyWhileATimelineHandlerIsRegistered)
{
    struct Handler : ITimelineHandler {
        EventLoop* loop = nullptr;
        int frames = 0;
        int stopAfter = 0;
        void OnNextFrame() override
        {
            // With stopAfter 2 the handler unregisters itself on its second frame, while the loop
            // is still serving that frame. With stopAfter 0 the test never matches, because the
            // count is 1 at the first comparison.
            if (++frames == stopAfter)
                loop->UnregisterTimelineHandler(this);
        }
    } a, b;
    a.loop = b.loop = &loop;
    a.stopAfter = 2;
    EXPECT_FALSE(loop.IsTimelineRunning());
    EXPECT_EQ(backend->framePeriod, 0);

    loop.RegisterTimelineHandler(&a);
    loop.RegisterTimelineHandler(&b);
    loop.RegisterTimelineHandler(&b);
    EXPECT_EQ(backend->framePeriod, EventLoop::kFrameMs);
    backend->Frame();
    backend->Frame(); // a leaves during its frame
    backend->Frame();
    EXPECT_EQ(a.frames, 2);
    EXPECT_EQ(b.frames, 3) << "registered once, served once a frame";
    EXPECT_TRUE(loop.IsTimelineRunning());

    // The last handler leaving is what stops the timer; a leaving earlier did not, as b was still
    // registered.
    loop.UnregisterTimelineHandler(&b);
    EXPECT_FALSE(loop.IsTimelineRunning());
    EXPECT_EQ(backend->framePeriod, 0) << "no wake-ups while idle";
}

TEST_F(EventLoopTest, PostsFromAWorkerWakeTheLoopOnceAndPassTheFilters)
{
    struct Swallow : IMessageFilter {
        // Returning true keeps the message from its window; other messages pass on.
        bool PreTranslateMessage(MSG* m) override { return m->message == WM_CLOSE; }
    } swallow;
    loop.AddMessageFilter(&swallow);
    std::thread worker([this] {
        for (WPARAM i = 0; i < 3; ++i)
            EXPECT_TRUE(windows.Post(hwnd, WM_USER, i, 0));
        EXPECT_TRUE(windows.Post(hwnd, WM_CLOSE, 0, 0));
    });
    worker.join();
    // Four posts were queued before the loop had a chance to run, yet they asked for one wake
    // between them.
    EXPECT_EQ(backend->wakes, 1);
    loop.ProcessPendingEvents();
    ASSERT_EQ(target.seen.size(), 3u) << "WM_CLOSE swallowed by the filter";
    // The third delivered message carries the third post's value, so the order of posting is kept.
    EXPECT_EQ(target.seen[2].wParam, 2u);

    // A window that goes with posts queued gets none of them.
    EXPECT_TRUE(windows.Post(hwnd, WM_USER, 9, 0));
    windows.Unregister(hwnd);
    loop.ProcessPendingEvents();
    EXPECT_EQ(target.seen.size(), 3u);
    loop.RemoveMessageFilter(&swallow);
}

// Step 1 runs on Run's level and opens a modal loop, which takes step 2 and opens another, which
// takes step 3. Exit code 7 returns into step 2; the outer modal loop then takes step 4 and
// returns IDOK into step 1. That gives the order 7, IDOK, and only then does Run's level see that
// it has ended.
TEST_F(EventLoopTest, ModalLoopsNestInsideRunAndTheInnermostEndsFirst)
{
    std::vector<int> order;
    backend->steps.push_back([&] {
        EXPECT_EQ(loop.ModalDepth(), 0);
        order.push_back(loop.RunModalLoop());
        EXPECT_EQ(loop.ModalDepth(), 0);
    });
    backend->steps.push_back([&] {
        EXPECT_EQ(loop.ModalDepth(), 1);
        order.push_back(loop.RunModalLoop());
    });
    backend->steps.push_back([&] {
        EXPECT_EQ(loop.ModalDepth(), 2);
        // The main window goes while two modal loops run: Run ends after them.
        windows.Unregister(hwnd);
        loop.OnWindowDestroyed(hwnd);
        loop.ExitModalLoop(7);
    });
    backend->steps.push_back([&] { loop.ExitModalLoop(IDOK); });
    // Called before Run, this does not keep the steps from running; it sets the code that Run
    // returns in the end.
    loop.Quit(3);
    EXPECT_EQ(loop.Run(hwnd), 3);
    EXPECT_EQ(order, (std::vector<int>{7, IDOK}));
    // The script is empty by now, so entering a level here would also fail in the backend.
    EXPECT_EQ(loop.Run(hwnd), 3) << "a window that is gone does not run";
}

TEST_F(EventLoopTest, WatchesReportReadinessUntilEndedFromTheirOwnCallback)
{
    int calls = 0;
    int id = 0;
    // The callback takes id by reference because WatchFd returns it only after the lambda is made.
    // It is read when the backend reports readiness, by which time it is assigned.
    id = loop.WatchFd(5, [&] {
        ++calls;
        loop.UnwatchFd(id);
    });
    ASSERT_GT(id, 0);
    EXPECT_EQ(backend->watched, std::vector<int>{id});
    backend->Readable(id);
    // The first report ended the watch, so this one carries an id the loop no longer knows and
    // must reach no callback.
    backend->Readable(id);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(backend->watched.empty());

    // Zero means no watch, whether the descriptor is negative, the callback is empty or the
    // backend refuses.
    EXPECT_EQ(loop.WatchFd(-1, [] {}), 0);
    EXPECT_EQ(loop.WatchFd(5, nullptr), 0);
    backend->refuseWatches = true;
    EXPECT_EQ(loop.WatchFd(5, [] {}), 0);
}

TEST(EventLoopWithoutBackend, RunsNothingAndWatchesNothing)
{
    WindowRegistry windows;
    EventLoop loop(windows, nullptr);
    Recorder target;
    const HWND h = windows.Register(&target);
    EXPECT_FALSE(loop.HasBackend());
    EXPECT_EQ(loop.RunModalLoop(), -1);
    EXPECT_EQ(loop.WatchFd(0, [] {}), 0);
    struct Idle : ITimelineHandler {
        void OnNextFrame() override {}
    } idle;
    // Registering is accepted, but with nothing to deliver frames the timeline does not count as
    // running.
    loop.RegisterTimelineHandler(&idle);
    EXPECT_FALSE(loop.IsTimelineRunning());
    loop.UnregisterTimelineHandler(&idle);
    EXPECT_TRUE(windows.Post(h, WM_USER, 0, 0)) << "queued, for no loop to deliver";
    loop.ProcessPendingEvents();
    EXPECT_TRUE(target.seen.empty());
}

} // namespace
