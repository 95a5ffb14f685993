#include "platform/os/GlobalHotkeys.h"

#include "platform/core/Log.h"
#include "platform/os/PortalGlobalHotkeys.h"
#include "platform/os/X11GlobalHotkeys.h"
#include "platform/os/X11Session.h"

#include <cstdlib>
#include <string_view>

namespace jt6os {
namespace {

// The session cannot hold global hotkeys (no X server: offscreen, Wayland).
class UnavailableGlobalHotkeys final : public IGlobalHotkeys {
public:
    UnavailableGlobalHotkeys()
    {
        constexpr std::string_view kMessage = "global hotkeys are unavailable: the desktop session has no X11 display";
        ::SOUI::WriteLog(::SOUI::LOG_LEVEL_WARN, "soui", JT6_LOG_SITE, kMessage);
    }

    bool Available() const override { return false; }
    bool Register(int, uint32_t, uint32_t) override { return false; }
    bool Unregister(int) override { return false; }
};

bool IsWaylandSession()
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (display && *display) || (type && std::string_view(type) == "wayland");
}

} // namespace

std::unique_ptr<IGlobalHotkeys> CreateDescribedGlobalHotkeys(HotkeySink sink, HotkeyDescriber describe)
{
    if (IsWaylandSession()) {
        if (PortalOffersGlobalShortcuts())
            return std::make_unique<PortalGlobalHotkeys>(std::move(sink), std::move(describe));
        constexpr std::string_view kMessage = "global hotkeys: the Wayland session's desktop portal has no "
                                              "GlobalShortcuts interface; hotkeys only reach X11 windows";
        ::SOUI::WriteLog(::SOUI::LOG_LEVEL_WARN, "soui", JT6_LOG_SITE, kMessage);
    }
    X11Session session;
    if (CurrentX11Session(session))
        return std::make_unique<X11GlobalHotkeys>(session, std::move(sink));
    return std::make_unique<UnavailableGlobalHotkeys>();
}

std::unique_ptr<IGlobalHotkeys> CreateGlobalHotkeys(HotkeySink sink)
{
    return CreateDescribedGlobalHotkeys(std::move(sink), {});
}

} // namespace jt6os
