#pragma once

#include <memory>

#include "HidDevice/Presence/RemovalNotices.h"
#include "platform/core/IFdWatcher.h"
#include "platform/core/Messages.h"
#include "platform/os/HidHotplug.h"

// A window's registration for HID hot-plug notifications: while it exists,
// the UI loop watches the notification source and delivers each arrival and
// removal to the window as WM_DEVICECHANGE (wParam the event code, lParam a
// const jt6os::HidDeviceBroadcast*, valid during delivery). The watch is
// part of the UI thread's loop (the watcher handed in: the application
// object in the program), so modal loops (the transfer window's) deliver
// them too. The watcher must outlive the registration.
//
// Besides the system's notices it delivers the removal notices the device
// link raises itself (GetRemovalNotices), the same way.
class CHidNotification {
public:
    // Watches source (owned) on loop for window. Check IsWatching.
    CHidNotification(SOUI::IFdWatcher& loop, SOUI::HWND window, std::unique_ptr<jt6os::IHidHotplugSource> source);
    ~CHidNotification();

    CHidNotification(const CHidNotification&) = delete;
    CHidNotification& operator=(const CHidNotification&) = delete;

    bool IsWatching() const { return watchId_ != 0 && noticesWatchId_ != 0; }
    SOUI::HWND GetWindow() const { return window_; }
    // Where the device link posts its own removal notices (see
    // CHidDeviceBuilder::SetLostNotice).
    const std::shared_ptr<CRemovalNotices>& GetRemovalNotices() const { return notices_; }

private:
    void Deliver(jt6os::IHidHotplugSource& source);

    SOUI::IFdWatcher& loop_;
    const SOUI::HWND window_;
    std::unique_ptr<jt6os::IHidHotplugSource> source_;
    std::shared_ptr<CRemovalNotices> notices_;
    int watchId_ = 0;
    int noticesWatchId_ = 0;
};

// The process's one registration (the shell keeps it).
using HidNotificationRegistration = std::unique_ptr<CHidNotification>;

// Removes an existing registration; then, when window is a live window,
// registers it with source (the udev monitor when none is given), watched on
// loop. True when a registration was made.
[[nodiscard]] bool RegisterHidNotification(HidNotificationRegistration& registration, SOUI::IFdWatcher& loop,
                                           SOUI::HWND window,
                                           std::unique_ptr<jt6os::IHidHotplugSource> source = nullptr);
