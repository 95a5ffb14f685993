#include "platform/os/TerminationSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <set>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using jt6os::TerminationSignals;

namespace {

bool WaitReadable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 10'000) == 1;
}

} // namespace

TEST(TerminationSignals, SignalsToTheProcessArriveOnTheDescriptorInsteadOfKillingIt)
{
    ASSERT_TRUE(TerminationSignals::BlockInThisThread());
    // Threads started afterwards inherit the mask, so none of them takes the
    // default action (death) for a signal sent to the whole process.
    std::thread worker([] {});

    TerminationSignals signals;
    EXPECT_EQ(signals.Fd(), -1);
    ASSERT_TRUE(signals.Open());
    std::multiset<int> received;
    signals.SetHandler([&](int signo) { received.insert(signo); });

    for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
        received.clear();
        ASSERT_EQ(kill(getpid(), signo), 0);
        ASSERT_TRUE(WaitReadable(signals.Fd()));
        signals.OnReadable();
        EXPECT_EQ(received, std::multiset<int>{signo});
    }

    // Several pending signals are all reported by one call; nothing more after.
    received.clear();
    kill(getpid(), SIGHUP);
    kill(getpid(), SIGTERM);
    ASSERT_TRUE(WaitReadable(signals.Fd()));
    signals.OnReadable();
    EXPECT_EQ(received, (std::multiset<int>{SIGHUP, SIGTERM}));
    signals.OnReadable();
    EXPECT_EQ(received.size(), 2u);
    worker.join();
}

TEST(TerminationSignals, WithoutADescriptorTheSignalsAreUnblockedAgainSoTheyStillEndTheProcess)
{
    ASSERT_TRUE(TerminationSignals::BlockInThisThread());
    // No descriptor number below the limit is free, so signalfd fails (EMFILE).
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    TerminationSignals signals;
    const bool opened = signals.Open();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);

    EXPECT_FALSE(opened);
    EXPECT_EQ(signals.Fd(), -1);
    sigset_t mask;
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &mask), 0);
    for (int signo : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_FALSE(sigismember(&mask, signo)) << "signal " << signo << " is still blocked";
}
