#pragma once

#include "platform/os/IGlobalHotkeys.h"

#include <memory>

// Making the global hotkey service of the running desktop session.
namespace jt6os {

// The service for the running QGuiApplication: X11 key grabs when Qt runs on
// the xcb platform; otherwise a service that is not available, refuses every
// registration and logs once that global hotkeys are unavailable.
std::unique_ptr<IGlobalHotkeys> CreateGlobalHotkeys(HotkeySink sink);

} // namespace jt6os
