#pragma once

#include <functional>

namespace SOUI {

// Watches file descriptors for the UI thread: the UI loop calls a watch's
// callback on the UI thread whenever its descriptor is readable. Code below
// the toolkit (the device link's hot-plug notifications) gets the loop's
// watcher handed in; the toolkit's application object is one.
class IFdWatcher {
public:
    // Calls `onReadable` on the UI thread whenever `fd` is readable. Returns
    // a watch id (> 0) for UnwatchFd, or 0 on failure.
    [[nodiscard]] virtual int WatchFd(int fd, std::function<void()> onReadable) = 0;
    // Ends a watch; unknown ids (and 0) are ignored. Safe from the watch's
    // own callback.
    virtual void UnwatchFd(int watchId) = 0;

protected:
    ~IFdWatcher() = default;
};

} // namespace SOUI
