#pragma once

#include <cstdint>

struct xcb_connection_t;

// The X11 connection of the running QGuiApplication, for the services of this
// folder that work on the X server directly.
namespace jt6os {

struct X11Session {
    xcb_connection_t* connection = nullptr;
    uint32_t rootWindow = 0;
};

// Fills `session` and returns true when a QGuiApplication runs on the xcb
// platform; false otherwise (no application, offscreen, Wayland).
[[nodiscard]] bool CurrentX11Session(X11Session& session);

} // namespace jt6os
