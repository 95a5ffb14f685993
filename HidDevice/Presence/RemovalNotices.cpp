/*
 * Pairs a mutex-guarded queue of paths with an eventfd that wakes the watching loop. Post queues a
 * path and then signals; ReadEvents clears the signal and then empties the queue into the sink.
 */
#include "HidDevice/Presence/RemovalNotices.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/core/Messages.h"

std::shared_ptr<CRemovalNotices> CRemovalNotices::Create()
{
    const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0)
        return nullptr;
    return std::shared_ptr<CRemovalNotices>(new CRemovalNotices(fd));
}

CRemovalNotices::~CRemovalNotices() { close(fd_); }

void CRemovalNotices::Post(std::string path)
{
    {
        std::lock_guard lock(mutex_);
        paths_.push_back(std::move(path));
    }
    // Signalled after the push, so a reader woken by it finds the path in the queue.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(fd_, &one, sizeof one);
}

void CRemovalNotices::ReadEvents(const jt6os::HidHotplugSink& sink)
{
    uint64_t count = 0;
    // The counter is cleared before the queue is drained: a Post that lands during the loop
    // signals again, so its path is not left behind.
    [[maybe_unused]] const ssize_t n = read(fd_, &count, sizeof count);
    for (;;) {
        jt6os::HidDeviceBroadcast data;
        {
            // The lock ends before the sink runs, so a slow sink does not hold up Post and one
            // that calls Post does not deadlock.
            std::lock_guard lock(mutex_);
            if (paths_.empty())
                return;
            data.name = std::move(paths_.front());
            paths_.pop_front();
        }
        sink(SOUI::DBT_DEVICEREMOVECOMPLETE, data);
    }
}
