// The window registry and the handle functions on it, without a toolkit.
#include "platform/core/WindowRegistry.h"
#include "platform/core/WindowHandles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace SOUI;

namespace {

// Records the messages it is given and answers wParam + 1, so a reply from the target can be told
// from the 0 that SendMessage gives when it reaches no window.
class EchoTarget final : public IMessageTarget {
public:
    std::vector<UINT> seen;
    LRESULT ProcessMessage(UINT msg, WPARAM wParam, LPARAM) override
    {
        seen.push_back(msg);
        return static_cast<LRESULT>(wParam + 1);
    }
};

TEST(WindowRegistry, HandlesAreNewIdsAndAGoneHandleStaysDead)
{
    WindowRegistry windows;
    EchoTarget a, b;
    const HWND ha = windows.Register(&a);
    const HWND hb = windows.Register(&b);
    EXPECT_NE(ha, 0u);
    EXPECT_NE(ha, hb);
    // hb is posted to first, so the message dropped with ha is the later one and the earlier one
    // has to survive.
    EXPECT_TRUE(windows.Post(hb, WM_USER, 0, 0));
    EXPECT_TRUE(windows.Post(ha, WM_USER, 0, 0));
    // Going drops what was queued for it, and only that.
    windows.Unregister(ha);
    EXPECT_FALSE(windows.IsLive(ha));
    EXPECT_EQ(windows.Target(ha), nullptr);
    EXPECT_FALSE(windows.Post(ha, WM_USER, 0, 0));
    EXPECT_FALSE(windows.Post(0, WM_USER, 0, 0));
    const std::deque<MSG> queued = windows.TakePosted();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].hwnd, hb);

    EchoTarget c;
    const HWND hc = windows.Register(&c);
    EXPECT_NE(hc, ha);
    EXPECT_NE(hc, hb);
    EXPECT_EQ(windows.Handles(), (std::vector<HWND>{hb, hc}));
    EXPECT_TRUE(a.seen.empty() && b.seen.empty() && c.seen.empty()) << "posting delivers nothing by itself";
}

TEST(WindowRegistry, PostsFromManyThreadsWakeOncePerBatchAndKeepEachThreadsOrder)
{
    WindowRegistry windows;
    EchoTarget target;
    const HWND h = windows.Register(&target);
    std::atomic<int> wakes{0};
    // The count is atomic because the hook may be called from the posting threads.
    windows.SetWakeHook([&] { ++wakes; });

    constexpr int kThreads = 4;
    constexpr int kPosts = 500;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            // The message carries the thread's number and wParam its running count, so the order
            // can be checked for each thread after the posts have mixed.
            for (int i = 0; i < kPosts; ++i)
                EXPECT_TRUE(windows.Post(h, WM_USER + static_cast<UINT>(t), static_cast<WPARAM>(i), 0));
        });
    for (std::thread& p : posters)
        p.join();
    // Nothing takes the queue while the threads post, so all 2000 messages belong to one batch.
    EXPECT_EQ(wakes.load(), 1);

    const std::deque<MSG> batch = windows.TakePosted();
    ASSERT_EQ(batch.size(), std::size_t(kThreads * kPosts));
    std::vector<WPARAM> next(kThreads, 0);
    for (const MSG& m : batch) {
        const auto t = static_cast<std::size_t>(m.message - WM_USER);
        ASSERT_LT(t, next.size());
        // Threads may interleave in any way, but the messages of one thread must count 0, 1, 2 and
        // so on without a gap.
        EXPECT_EQ(m.wParam, next[t]++);
    }
    EXPECT_TRUE(windows.TakePosted().empty());
    EXPECT_TRUE(windows.Post(h, WM_USER, 0, 0));
    EXPECT_EQ(wakes.load(), 2) << "a new batch wakes again";
}

TEST(WindowRegistry, HandleFunctionsReachOnlyTheInstalledRegistry)
{
    EchoTarget target;
    HWND h = 0;
    {
        // The inner scope ends the registry's life while h lives on, so the checks after it use a
        // handle whose registry is gone.
        WindowRegistry windows;
        h = windows.Register(&target);
        EXPECT_FALSE(PostMessage(h, WM_USER)) << "not installed";
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(SendMessage(h, WM_USER, 41), 0);

        ASSERT_TRUE(windows.Install());
        WindowRegistry second;
        // A refused second Install must also leave the first registry in place, which the next
        // line checks.
        EXPECT_FALSE(second.Install());
        EXPECT_EQ(WindowRegistry::Installed(), &windows);
        EXPECT_TRUE(IsWindow(h));
        EXPECT_EQ(SendMessage(h, WM_USER, 41), 42);
        std::atomic<bool> posted{false};
        std::thread worker([&] { posted = PostMessage(h, WM_CLOSE); });
        worker.join();
        EXPECT_TRUE(posted);
        // The one entry comes from the SendMessage above. WM_CLOSE was accepted from the worker
        // thread but is still queued, since nobody has taken it.
        EXPECT_EQ(target.seen, (std::vector<UINT>{WM_USER}));
    }
    EXPECT_EQ(WindowRegistry::Installed(), nullptr) << "a registry uninstalls itself when it goes";
    EXPECT_FALSE(PostMessage(h, WM_USER));
    EXPECT_FALSE(IsWindow(h));
}

} // namespace
