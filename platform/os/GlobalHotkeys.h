#pragma once

#include "platform/os/IGlobalHotkeys.h"

#include <memory>

// Making the global hotkey service of the running desktop session.
namespace jt6os {

// The service for the running QGuiApplication. In a Wayland session
// (WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland) whose desktop portal offers
// GlobalShortcuts: the portal, with `describe` giving each hotkey's text in
// the desktop's shortcut settings. Otherwise X11 key grabs when Qt runs on
// the xcb platform (a Wayland session without the portal logs once that its
// hotkeys only reach X11 windows). Otherwise a service that is not
// available, refuses every registration and logs once that global hotkeys
// are unavailable.
std::unique_ptr<IGlobalHotkeys> CreateDescribedGlobalHotkeys(HotkeySink sink, HotkeyDescriber describe);
// The same, with the desktop listing each hotkey as "Hotkey <id>".
std::unique_ptr<IGlobalHotkeys> CreateGlobalHotkeys(HotkeySink sink);

} // namespace jt6os
