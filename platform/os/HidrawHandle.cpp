/*
 * Moves whole reports through a non-blocking descriptor, waiting in poll() so that each transfer
 * can keep a deadline. Adopt() prepares the descriptor and creates an eventfd; the handle owns
 * both until it is destroyed. ReadReport() waits on the two together, so Wake() ends it, while
 * WriteReport() waits on the node alone and is not woken. The layout stored at adoption decides
 * whether a read puts a 0 in front of the report.
 */
#include "platform/os/HidrawHandle.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace jt6os {

namespace {

long long NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace

std::unique_ptr<HidrawHandle> HidrawHandle::Adopt(int fd, std::optional<HidReportLayout> layout, int descriptorError,
                                                  int& error)
{
    const int flags = fcntl(fd, F_GETFL);
    // A failing fcntl() skips eventfd(), so errno still belongs to the call that failed. It is
    // saved below before close() can change it.
    const int wakeFd =
        flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0 ? -1 : eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        error = errno;
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<HidrawHandle>(new HidrawHandle(fd, wakeFd, layout, descriptorError));
}

HidrawHandle::HidrawHandle(int fd, int wakeFd, std::optional<HidReportLayout> layout, int descriptorError)
    : fd_(fd), wakeFd_(wakeFd), layout_(layout), descriptorError_(descriptorError)
{}

HidrawHandle::~HidrawHandle()
{
    close(fd_);
    close(wakeFd_);
}

bool HidrawHandle::GetReportLengths(HidReportLengths& lengths, int& error)
{
    if (!layout_) {
        error = descriptorError_;
        return false;
    }
    lengths = layout_->Lengths();
    return true;
}

int HidrawHandle::WriteReport(const uint8_t* report, int length, int timeoutMs)
{
    // One deadline covers all retries: with a time-out of 100 ms, a signal after 40 ms leaves 60
    // ms. The write itself is tried before the deadline is looked at, so a time-out of 0 still
    // makes one attempt.
    const long long deadline = timeoutMs < 0 ? 0 : NowMs() + timeoutMs;
    for (;;) {
        const ssize_t n = write(fd_, report, static_cast<size_t>(length));
        if (n == length)
            return 0;
        if (n >= 0)
            return EIO;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return errno;
        pollfd node{fd_, POLLOUT, 0};
        int wait = -1;
        if (timeoutMs >= 0) {
            const long long left = deadline - NowMs();
            if (left <= 0)
                return ETIMEDOUT;
            wait = static_cast<int>(left);
        }
        const int ready = poll(&node, 1, wait);
        if (ready < 0 && errno != EINTR)
            return errno;
        if (ready > 0 && (node.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return ENODEV;
    }
}

HidReadResult HidrawHandle::ReadReport(uint8_t* buffer, int capacity, int timeoutMs)
{
    if (capacity < 1)
        return {HidReadStatus::Failed, 0, EINVAL};
    const bool numbered = layout_ && layout_->numbered;
    const long long deadline = timeoutMs < 0 ? 0 : NowMs() + timeoutMs;
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
            const long long left = deadline - NowMs();
            // Once the deadline has passed the wait is 0 rather than an early return, so a report
            // that is already queued is still delivered.
            wait = left > 0 ? static_cast<int>(left) : 0;
        }
        const int ready = poll(fds, 2, wait);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return {HidReadStatus::Failed, 0, errno};
        }
        if (ready == 0)
            return {HidReadStatus::TimedOut, 0, 0};
        // A wake-up goes before a report that is ready at the same moment; the report stays queued
        // for the next read. Reading the eventfd resets its counter, so several Wake() calls end
        // one read.
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t drained = read(wakeFd_, &count, sizeof count);
            return {HidReadStatus::Woken, 0, 0};
        }
        // Input is taken before the hang-up flags are looked at, so reports still queued come out
        // before ENODEV. Without report IDs, an 8-byte report lands at buffer + 1 and 9 is
        // returned.
        if (fds[0].revents & POLLIN) {
            uint8_t* into = numbered ? buffer : buffer + 1;
            const int room = numbered ? capacity : capacity - 1;
            const ssize_t n = read(fd_, into, static_cast<size_t>(room));
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                return {HidReadStatus::Failed, 0, errno};
            }
            if (n == 0)
                return {HidReadStatus::Failed, 0, ENODEV};
            if (!numbered)
                buffer[0] = 0;
            return {HidReadStatus::Report, static_cast<int>(numbered ? n : n + 1), 0};
        }
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            return {HidReadStatus::Failed, 0, ENODEV};
    }
}

void HidrawHandle::Wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
}

} // namespace jt6os
