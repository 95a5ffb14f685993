/*
 * Connects a hot-plug source to a window through the UI loop. The loop calls Deliver when the
 * source's descriptor is ready, and Deliver sends each event to the window.
 * RegisterHidNotification replaces the previous registration and keeps the new one only if the
 * watch was set up.
 */
#include "HidDevice/Presence/HidNotification.h"

#include "HidDevice/LogError.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SWindowHandles.h"

CHidNotification::CHidNotification(SOUI::HWND window, std::unique_ptr<jt6os::IHidHotplugSource> source)
    : window_(window), source_(std::move(source))
{
    SOUI::SApplication* app = SOUI::SApplication::Instance();
    if (app && source_)
        watchId_ = app->WatchFd(source_->GetFd(), [this] { Deliver(); });
}

CHidNotification::~CHidNotification()
{
    // The callback captures this and reads source_, so the watch is removed before the members are
    // destroyed.
    SOUI::SApplication* app = SOUI::SApplication::Instance();
    if (app && watchId_ != 0)
        app->UnwatchFd(watchId_);
}

void CHidNotification::Deliver()
{
    source_->ReadEvents([this](SOUI::WPARAM code, const jt6os::HidDeviceBroadcast& data) {
        // Sent, not posted: the pointer refers to the callback's data, so the window must finish
        // with it before this returns.
        SOUI::SendMessage(window_, SOUI::WM_DEVICECHANGE, code, reinterpret_cast<SOUI::LPARAM>(&data));
    });
}

bool RegisterHidNotification(HidNotificationRegistration& registration, SOUI::HWND window,
                             std::unique_ptr<jt6os::IHidHotplugSource> source)
{
    // Dropped first, so a failure below leaves no registration at all.
    registration.reset();
    if (!SOUI::IsWindow(window))
        return false;
    if (!source)
        source = jt6os::CreateUdevHotplugSource();
    if (!source)
        return false;
    auto made = std::make_unique<CHidNotification>(window, std::move(source));
    if (!made->IsWatching()) {
        LogError("cannot watch device notifications");
        return false;
    }
    registration = std::move(made);
    return true;
}
