#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/os/HidHotplug.h"

// Removal notices the device link raises itself, for a device that went
// away without the system saying so: Post queues one from any thread and
// signals an eventfd; the UI loop, watching it like the udev monitor,
// delivers the notices in order as DBT_DEVICEREMOVECOMPLETE. Shared by the
// poster (the device stack) and the registration that watches it, so a
// late Post after the registration is gone is harmless.
class CRemovalNotices final : public jt6os::IHidHotplugSource {
public:
    // nullptr when the eventfd cannot be made.
    [[nodiscard]] static std::shared_ptr<CRemovalNotices> Create();
    ~CRemovalNotices() override;

    CRemovalNotices(const CRemovalNotices&) = delete;
    CRemovalNotices& operator=(const CRemovalNotices&) = delete;

    // Queues a removal notice for the interface path. Thread-safe.
    void Post(std::string path);

    int GetFd() const override { return fd_; }
    void ReadEvents(const jt6os::HidHotplugSink& sink) override;

private:
    explicit CRemovalNotices(int fd) : fd_(fd) {}

    const int fd_;
    std::mutex mutex_;
    std::deque<std::string> paths_;
};
