#include "platform/os/TerminationSignals.h"

#include "platform/os/OsLog.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/signalfd.h>
#include <unistd.h>

namespace jt6os {

namespace {

sigset_t TerminationSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

bool SetMask(int how)
{
    const sigset_t set = TerminationSet();
    // pthread_sigmask returns the error number and does not set errno, so rc goes to strerror.
    const int rc = pthread_sigmask(how, &set, nullptr);
    if (rc != 0)
        JT6_OS_ERROR("cannot change the termination signal mask: %s", std::strerror(rc));
    return rc == 0;
}

} // namespace

bool TerminationSignals::BlockInThisThread() { return SetMask(SIG_BLOCK); }

bool TerminationSignals::UnblockInThisThread() { return SetMask(SIG_UNBLOCK); }

TerminationSignals::~TerminationSignals()
{
    if (fd_ >= 0)
        close(fd_);
}

bool TerminationSignals::Open()
{
    if (fd_ >= 0)
        return true;
    const sigset_t set = TerminationSet();
    fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) {
        JT6_OS_ERROR("cannot open a signalfd for the termination signals: %s", std::strerror(errno));
        // Nobody would read them: left blocked they would never end the process.
        (void)SetMask(SIG_UNBLOCK);
        return false;
    }
    return true;
}

void TerminationSignals::OnReadable()
{
    if (fd_ < 0)
        return;
    for (;;) {
        signalfd_siginfo info{};
        const ssize_t n = read(fd_, &info, sizeof info);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != static_cast<ssize_t>(sizeof info)) {
            if (n < 0 && errno != EAGAIN)
                JT6_OS_ERROR("reading the termination signals failed: %s", std::strerror(errno));
            return;
        }
        if (handler_)
            handler_(static_cast<int>(info.ssi_signo));
    }
}

} // namespace jt6os
