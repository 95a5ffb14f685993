#pragma once

#include "platform/os/IGlobalHotkeys.h"

#include <memory>
#include <string>

// Global hotkeys through the desktop portal's GlobalShortcuts interface, for
// Wayland sessions, where X11 key grabs only see keys typed into X11 windows.
namespace jt6os {

// The portal's well-known bus name.
inline constexpr const char* kDesktopPortalService = "org.freedesktop.portal.Desktop";

// Whether `service` on the session bus offers org.freedesktop.portal.GlobalShortcuts.
[[nodiscard]] bool PortalOffersGlobalShortcuts(const std::string& service = kDesktopPortalService);

// One portal session, under a fixed session handle token, holds a shortcut
// for every registered id ("hotkey-<id>-<trigger>", described by the
// describer's text for the id); the session is made again with the new list
// whenever the set changes. Desktops bind differently: some take the
// shortcuts given to CreateSession and ignore BindShortcuts, others bind them
// with BindShortcuts. Either way ListShortcuts tells what the desktop really
// bound. A registration whose shortcut has no key, because the desktop
// refuses the combination or already gives it to another component, fails
// like a refused grab. KDE Plasma reports such a combination as bound; there
// its shortcut daemon (kglobalaccel) is asked which shortcuts really have a
// key. A desktop that keeps an id's shortcut on another combination (the
// user moved it in the desktop's settings, and the desktop remembers it)
// fires the id on that combination, which DesktopBinding names. When the
// user changes a shortcut (ShortcutsChanged), the id follows the new
// combination, or stops firing when it has none, and the binding listener
// hears of it.
//
// Each change waits for the portal's answers on the UI thread; Activated
// signals that arrive meanwhile are delivered afterwards. An Unregister
// releases the combination once the UI thread next returns to its event loop.
class PortalGlobalHotkeys final : public IGlobalHotkeys {
public:
    PortalGlobalHotkeys(HotkeySink sink, HotkeyDescriber describe, const std::string& service = kDesktopPortalService);
    ~PortalGlobalHotkeys() override;

    PortalGlobalHotkeys(const PortalGlobalHotkeys&) = delete;
    PortalGlobalHotkeys& operator=(const PortalGlobalHotkeys&) = delete;

    bool Available() const override { return true; }
    [[nodiscard]] bool Register(int id, uint32_t modifiers, uint32_t virtualKey) override;
    [[nodiscard]] bool Unregister(int id) override;
    std::optional<HotkeyCombination> DesktopBinding(int id) const override;
    void SetBindingListener(BindingListener listener) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace jt6os
