#include "platform/os/TerminationSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <set>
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
