// The application object's portable part: markup, resources and translation,
// and the forwards to its window registry and event loop. The native side is
// in qt/QtApplication.cpp.
#include "platform/ui/SApplication.h"

#include "platform/core/WindowRegistry.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/INativeApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/UiLog.h"

#include <pugixml.hpp>

namespace SOUI {

// The application's window registry. Installed, it is the process's
// application record, and it names the application that owns it.
class SApplication::Registry final : public WindowRegistry {
public:
    explicit Registry(SApplication& owner) : owner_(owner) {}
    SApplication& Owner() const { return owner_; }

private:
    SApplication& owner_;
};

// The registry comes first because the event loop takes a reference to it, and the native side
// comes before the loop because it supplies the loop's backend.
SApplication::SApplication(std::string_view hostClassName, int argc, char** argv)
    : hostClassName_(hostClassName), windows_(std::make_unique<Registry>(*this))
{
    native_ = CreateNativeApplication(argc, argv);
    EventLoop::BackendFactory makeBackend;
    // Without a display the factory stays empty, so the loop is still created but gets no way to
    // make a backend, and the resources keep their default scale.
    if (native_->IsValid()) {
        resources_.SetScale(native_->DeviceScale());
        // The lambda reaches the native side through `this`, so native_ has to be in place
        // whenever the loop calls it.
        makeBackend = [this](IEventLoopBackend::Client& client) { return native_->CreateEventLoopBackend(client); };
    }
    loop_ = std::make_unique<EventLoop>(*windows_, makeBackend);
    factories_.RegisterStockClasses();
    // A failed install is only logged and construction completes; Instance() goes by whichever
    // registry is installed, not by this object.
    if (!windows_->Install())
        SOUI_LOG_ERROR("a second application object was created");
}

SApplication::~SApplication()
{
    // Not found any more from here on: posts fail, Instance() is nullptr.
    windows_->Uninstall();
    // The loop goes while native_ still exists, since the backend it holds was made by the native
    // side.
    loop_.reset();
    // The image decoder's worker uses the backend's decoders.
    resources_.StopDecoding();
    // Released only after the loop and the decoding worker, the two users of the backend, have
    // stopped.
    native_.reset();
}

SApplication* SApplication::Instance()
{
    // The cast gives nullptr both when no registry is installed and when the installed one is not
    // an application's, so callers have to test the result.
    auto* windows = dynamic_cast<Registry*>(WindowRegistry::Installed());
    return windows ? &windows->Owner() : nullptr;
}

bool SApplication::IsValid() const { return native_->IsValid(); }

void SApplication::SetDisplayLostHandler(std::function<int()> onLost)
{
    native_->SetDisplayLostHandler(std::move(onLost));
}

bool SApplication::LoadUiDef(std::string_view address) { return uidef_.Load(resources_, factories_, address); }

bool SApplication::LoadXmlDoc(pugi::xml_document& doc, std::string_view address) const
{
    return resources_.LoadXml(doc, address, "LAYOUT");
}

// Falls back to a copy of `text` when no translator is set or it has no entry; whatever a failed
// lookup left in `out` is dropped.
std::string SApplication::Translate(std::string_view context, std::string_view text) const
{
    std::string out;
    if (translator_ && translator_->Translate(context, text, out))
        return out;
    return std::string(text);
}

int SApplication::Run(HWND mainWnd) { return loop_->Run(mainWnd); }
void SApplication::Quit(int exitCode) { loop_->Quit(exitCode); }
int SApplication::RunModalLoop() { return loop_->RunModalLoop(); }
void SApplication::ExitModalLoop(int code) { loop_->ExitModalLoop(code); }
int SApplication::ModalDepth() const { return loop_->ModalDepth(); }
void SApplication::ExitAllModalLoops(int code) { loop_->ExitAllModalLoops(code); }

// Works depth first: if A owns B and B owns C, a call for A destroys C, then B, and leaves A
// itself alive.
void SApplication::DestroyWindowsOwnedBy(HWND owner)
{
    // Handle 0 means no owner; without this test, hosts that have no owner would match and be
    // destroyed.
    if (!owner)
        return;
    for (HWND h : windows_->Handles()) {
        SHostWnd* host = HostFromHandle(h);
        // An earlier destruction may have taken this one already.
        if (!host || host->GetOwnerHwnd() != owner)
            continue;
        // Windows owned by this one go first, so none of them outlives its owner.
        DestroyWindowsOwnedBy(h);
        host->DestroyWindow();
    }
}
void SApplication::ProcessPendingEvents() { loop_->ProcessPendingEvents(); }

void SApplication::AddMessageFilter(IMessageFilter* filter) { loop_->AddMessageFilter(filter); }
void SApplication::RemoveMessageFilter(IMessageFilter* filter) { loop_->RemoveMessageFilter(filter); }
bool SApplication::DispatchMsg(MSG& msg) { return loop_->DispatchMsg(msg); }

void SApplication::RegisterTimelineHandler(ITimelineHandler* handler) { loop_->RegisterTimelineHandler(handler); }
void SApplication::UnregisterTimelineHandler(ITimelineHandler* handler) { loop_->UnregisterTimelineHandler(handler); }
bool SApplication::IsTimelineRunning() const { return loop_->IsTimelineRunning(); }

int SApplication::WatchFd(int fd, std::function<void()> onReadable)
{
    return loop_->WatchFd(fd, std::move(onReadable));
}
void SApplication::UnwatchFd(int watchId) { loop_->UnwatchFd(watchId); }

HWND SApplication::RegisterHost(SHostWnd* host) { return windows_->Register(host); }
void SApplication::UnregisterHost(HWND hwnd) { windows_->Unregister(hwnd); }
// Informs the loop only, which may end Run; the handle leaves the registry separately, through
// UnregisterHost.
void SApplication::OnHostDestroyed(HWND hwnd) { loop_->OnWindowDestroyed(hwnd); }

// Gives nullptr for a handle without a target and also for a registered target that is not a host
// window.
SHostWnd* SApplication::HostFromHandle(HWND hwnd) const { return dynamic_cast<SHostWnd*>(windows_->Target(hwnd)); }
bool SApplication::IsLiveHandle(HWND hwnd) const { return windows_->IsLive(hwnd); }

// Returns the first active host in the registry's order, so the search stops at one match.
HWND SApplication::GetActiveWindow() const
{
    for (HWND h : windows_->Handles())
        if (SHostWnd* host = HostFromHandle(h); host && host->IsWindowActive())
            return h;
    return 0;
}

bool SApplication::Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return windows_->Post(hwnd, msg, wParam, lParam);
}

} // namespace SOUI
