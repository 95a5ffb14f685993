/*
 * Tests the message loop with hosts that are mostly never shown: posts from worker threads, dead
 * handles, timers, watched file descriptors, nested modal loops and window commands. LoopHost
 * records what reaches its window and can destroy itself on a chosen message, which is how most
 * tests end Run, as the loop is tied to the window's handle. Workers only post or write; the
 * recorded messages and counters are touched on the loop's thread alone, so they need no lock.
 */
#include "UiTestApp.h"

#include "platform/core/WindowHandles.h"
#include "platform/ui/SHostWnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace SOUI;

namespace {

// A host that records its messages and can end itself on one of them.
class LoopHost : public SHostWnd {
public:
    LoopHost() : SHostWnd("LAYOUT:LAYOUT_POS") {}
    std::vector<MSG> seen;
    UINT destroyOn = 0;
    UINT_PTR killTimerAfter = 0;
    int timerTicks = 0;

protected:
    bool OnWindowMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override
    {
        // Recorded before anything else, so that the message that ends the window is in the list
        // too.
        seen.push_back({GetHwnd(), msg, wp, lp});
        if (msg == WM_TIMER) {
            ++timerTicks;
            if (wp == killTimerAfter)
                KillTimer(wp);
        }
        // The value 0 means that no message ends the host; without the second test, message number
        // 0 would match it.
        if (msg == destroyOn && destroyOn != 0) {
            DestroyWindow();
            result = 0;
            return true;
        }
        // False leaves the message to the default handling, which the WM_CLOSE test depends on.
        return false;
    }
};

constexpr UINT kProgress = WM_TRANSFER_BLOCK;
constexpr UINT kDone = WM_TRANSFER_END;

TEST(MessageLoop, WorkerPostsReachTheWindowInOrderAndTheLoopEndsWithIt)
{
    SApplication& app = jt6test::UiTestApp();
    LoopHost host;
    HWND h = host.Create();
    ASSERT_NE(h, 0u);
    host.destroyOn = kDone;
    // The worker gets the handle by value and never touches the host object, which may lose its
    // window while the worker is still running.
    std::thread worker([h] {
        for (WPARAM i = 0; i < 100; ++i)
            EXPECT_TRUE(PostMessage(h, kProgress, i, 0));
        EXPECT_TRUE(PostMessage(h, kDone, 0, 0));
    });
    // A Quit before Run must not end the later loop: all 100 posts still have to arrive before the
    // window goes.
    app.Quit(0);
    int code = app.Run(h);
    worker.join();
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(IsWindow(h));
    std::vector<WPARAM> order;
    for (const MSG& m : host.seen)
        if (m.message == kProgress)
            order.push_back(m.wParam);
    ASSERT_EQ(order.size(), 100u);
    // Being posted by one thread, the numbers must come out as 0 to 99 without a gap or a swap.
    for (WPARAM i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
}

TEST(MessageLoop, PostAfterTheWindowIsDestroyedFailsAndTouchesNothing)
{
    SApplication& app = jt6test::UiTestApp();
    auto host = std::make_unique<LoopHost>();
    HWND h = host->Create();
    ASSERT_NE(h, 0u);
    // Queued before the window goes, then dropped with it.
    ASSERT_TRUE(PostMessage(h, kProgress, 1, 0));
    host->DestroyWindow();
    // The host object is gone while its message may still be queued. Handling the pending events
    // further down would reach a freed object if the queue had kept it.
    host.reset();

    // Starts as true, so the check for false can only pass if the worker has stored the result of
    // its post.
    std::atomic<bool> result{true};
    std::thread worker([&] { result = PostMessage(h, kProgress, 2, 0); });
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessage(h, kProgress, 3, 0), 0);
    app.ProcessPendingEvents();

    // A new window gets a new handle; the old one stays dead.
    LoopHost other;
    HWND h2 = other.Create();
    // Were the number used again, a worker holding the old handle would post into a stranger's
    // window.
    EXPECT_NE(h2, h);
    EXPECT_FALSE(PostMessage(h, kProgress, 4, 0));
    EXPECT_FALSE(PostMessage(0, kProgress, 5, 0));
}

TEST(MessageLoop, TimersFireRestartAndStop)
{
    SApplication& app = jt6test::UiTestApp();
    LoopHost host;
    HWND h = host.Create();
    ASSERT_NE(h, 0u);
    host.killTimerAfter = 1004;
    ASSERT_TRUE(host.SetTimer(1004, 5));
    ASSERT_TRUE(host.SetTimer(1004, 5)); // restarting a running timer keeps one timer
    ASSERT_TRUE(host.SetTimer(1011, 20));
    // The first tick destroys the window, so the tick count must stay at 1, and timer 1011 with
    // its 20 ms never gets a turn.
    host.destroyOn = WM_TIMER;
    host.killTimerAfter = 1004;
    // The first tick (1004, the shorter one) ends the window and the loop.
    app.Run(h);
    EXPECT_EQ(host.timerTicks, 1);
    for (const MSG& m : host.seen) {
        if (m.message == WM_TIMER) {
            EXPECT_EQ(m.wParam, WPARAM(1004));
        }
    }
    EXPECT_FALSE(host.KillTimer(1004)) << "timers go with the window";
}

TEST(MessageLoop, FileDescriptorWatchRunsOnTheLoop)
{
    SApplication& app = jt6test::UiTestApp();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    LoopHost host;
    HWND h = host.Create();
    int calls = 0;
    // The callback reads the byte, so the descriptor is no longer ready, then destroys the window
    // so that Run returns.
    int watch = app.WatchFd(fds[0], [&] {
        char c;
        ASSERT_EQ(read(fds[0], &c, 1), 1);
        ++calls;
        host.DestroyWindow();
    });
    ASSERT_GT(watch, 0);
    std::thread writer([&] { ASSERT_EQ(write(fds[1], "x", 1), 1); });
    app.Run(h);
    writer.join();
    // The watch is removed before the descriptor is closed, as the number could otherwise be given
    // to another file.
    app.UnwatchFd(watch);
    EXPECT_EQ(calls, 1);
    close(fds[0]);
    close(fds[1]);
}

TEST(MessageLoop, ModalLoopsNestAndKeepDispatchingPosts)
{
    SApplication& app = jt6test::UiTestApp();
    LoopHost host;
    HWND h = host.Create();
    ASSERT_NE(h, 0u);
    // The order is: WM_USER reaches Opener in the outer loop, which posts WM_USER + 1 and starts
    // the inner loop. Ender ends that one with 7 and posts WM_USER + 2, which the outer loop then
    // picks up and ends with IDOK.
    struct Ender : IMessageFilter {
        SApplication& app;
        explicit Ender(SApplication& a) : app(a) {}
        bool PreTranslateMessage(MSG* m) override
        {
            if (m->message == WM_USER + 1) {
                EXPECT_EQ(app.ModalDepth(), 2);
                // Ends the innermost loop only, so the next message is seen at depth 1.
                app.ExitModalLoop(7);
                EXPECT_TRUE(PostMessage(m->hwnd, WM_USER + 2, 0, 0));
                return true;
            }
            if (m->message == WM_USER + 2) {
                EXPECT_EQ(app.ModalDepth(), 1);
                app.ExitModalLoop(IDOK);
                return true;
            }
            return false;
        }
    } ender(app);
    app.AddMessageFilter(&ender);
    int inner = -1;
    ASSERT_TRUE(PostMessage(h, WM_USER, 0, 0));
    struct Opener : IMessageFilter {
        SApplication& app;
        int& inner;
        Opener(SApplication& a, int& i) : app(a), inner(i) {}
        bool PreTranslateMessage(MSG* m) override
        {
            if (m->message != WM_USER)
                return false;
            EXPECT_TRUE(PostMessage(m->hwnd, WM_USER + 1, 0, 0));
            // Blocks inside the filter until the inner loop ends, while other messages are still
            // dispatched.
            inner = app.RunModalLoop();
            return true;
        }
    } opener(app, inner);
    app.AddMessageFilter(&opener);
    int outer = app.RunModalLoop();
    // Both filters are local objects, so the application must let go of them before the test
    // returns.
    app.RemoveMessageFilter(&opener);
    app.RemoveMessageFilter(&ender);
    EXPECT_EQ(inner, 7);
    EXPECT_EQ(outer, IDOK);
    EXPECT_EQ(app.ModalDepth(), 0);
}

TEST(MessageLoop, HostWindowCommandsOffscreen)
{
    jt6test::UiTestApp();
    LoopHost host;
    ASSERT_NE(host.Create(), 0u);
    EXPECT_FALSE(host.IsWindowVisible());
    // The result tells whether the window was visible before the call, hence false here and true
    // when it is hidden later.
    EXPECT_FALSE(host.ShowWindow(SW_SHOWNORMAL));
    EXPECT_TRUE(host.IsWindowVisible());
    // With both flags set the zeros for position and size are ignored, and only the topmost state
    // changes.
    host.SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    EXPECT_TRUE(host.IsTopmost());
    host.SetWindowPos(HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    EXPECT_FALSE(host.IsTopmost());
    host.CenterWindow();
    EXPECT_EQ(host.GetWindowRect().Size(), CSize(200, 100));
    EXPECT_TRUE(host.ShowWindow(SW_HIDE));
    EXPECT_FALSE(host.IsWindowVisible());
    host.ShowWindow(SW_SHOWNOACTIVATE);
    EXPECT_TRUE(host.AnimateHostWindow(200, AW_HIDE | AW_CENTER));
    EXPECT_FALSE(host.IsWindowVisible());
    // WM_CLOSE without a handler of its own destroys the window.
    HWND h = host.GetHwnd();
    host.SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(h));
    bool sawDestroy = false;
    for (const MSG& m : host.seen)
        sawDestroy |= m.message == WM_DESTROY;
    EXPECT_TRUE(sawDestroy);
}

} // namespace

namespace {

TEST(MessageLoop, OwnedWindowMayOutliveItsOwner)
{
    jt6test::UiTestApp();
    LoopHost owner;
    ASSERT_NE(owner.Create(), 0u);
    LoopHost owned;
    ASSERT_NE(owned.Create(owner.GetHwnd()), 0u);
    owner.EnableWindow(false);
    EXPECT_FALSE(owner.IsWindowEnabled());
    owned.ShowWindow(SW_SHOWNORMAL);
    // On Win32 an owned window is destroyed along with its owner. Here it lives on, and must still
    // be able to hide and to report true for its own destruction.
    owner.DestroyWindow();
    owned.ShowWindow(SW_HIDE);
    EXPECT_TRUE(owned.DestroyWindow());
}

} // namespace
