/*
 * Joins two notice sources, the hot-plug source handed in and a CRemovalNotices queue made here,
 * to one window through the loop's fd watches. When either fd turns readable, the loop calls
 * Deliver, which drains that source and sends each event on as WM_DEVICECHANGE.
 * RegisterHidNotification builds the object and hands it out only when both watches stand.
 */
#include "HidDevice/Presence/HidNotification.h"

#include "HidDevice/LogError.h"
#include "platform/core/WindowHandles.h"

CHidNotification::CHidNotification(SOUI::IFdWatcher& loop, SOUI::HWND window,
                                   std::unique_ptr<jt6os::IHidHotplugSource> source)
    : loop_(loop), window_(window), source_(std::move(source)), notices_(CRemovalNotices::Create())
{
    if (source_)
        watchId_ = loop_.WatchFd(source_->GetFd(), [this] { Deliver(*source_); });
    if (notices_)
        noticesWatchId_ = loop_.WatchFd(notices_->GetFd(), [this] { Deliver(*notices_); });
}

CHidNotification::~CHidNotification()
{
    // Id 0 stands for no watch, so a registration that got only one of the two takes back just
    // that one.
    if (watchId_ != 0)
        loop_.UnwatchFd(watchId_);
    if (noticesWatchId_ != 0)
        loop_.UnwatchFd(noticesWatchId_);
}

void CHidNotification::Deliver(jt6os::IHidHotplugSource& source)
{
    source.ReadEvents([this](SOUI::WPARAM code, const jt6os::HidDeviceBroadcast& data) {
        // SendMessage returns only once the window has handled the message, so the pointer to data
        // stays valid for the handler.
        SOUI::SendMessage(window_, SOUI::WM_DEVICECHANGE, code, reinterpret_cast<SOUI::LPARAM>(&data));
    });
}

bool RegisterHidNotification(HidNotificationRegistration& registration, SOUI::IFdWatcher& loop, SOUI::HWND window,
                             std::unique_ptr<jt6os::IHidHotplugSource> source)
{
    // The old registration goes before the checks, so after a false result there is none.
    registration.reset();
    if (!SOUI::IsWindow(window))
        return false;
    if (!source)
        source = jt6os::CreateUdevHotplugSource();
    if (!source)
        return false;
    auto made = std::make_unique<CHidNotification>(loop, window, std::move(source));
    if (!made->IsWatching()) {
        LogError("cannot watch device notifications");
        return false;
    }
    registration = std::move(made);
    return true;
}
