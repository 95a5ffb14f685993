#pragma once

#include "platform/core/Messages.h"

namespace SOUI {

// Window messages by handle, through the installed window registry
// (WindowRegistry.h). Handles are ids, so a handle of a destroyed window is
// simply unknown. Without an installed registry (no application object)
// every handle is unknown.

// Queues a message for the window; thread-safe. Returns false, touching
// nothing, when the window is gone (or there is no application).
[[nodiscard]] bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Delivers a message at once, past the message filters; UI thread only.
// Returns 0 for an unknown window.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Whether the handle names a live window. Thread-safe.
bool IsWindow(HWND hwnd);

} // namespace SOUI
