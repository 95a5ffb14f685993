#pragma once

#include "platform/core/Messages.h"

namespace SOUI {

// Window messages by handle. Handles are ids in the application's window
// registry, so a handle of a destroyed window is simply unknown.

// Queues a message for the window; thread-safe. Returns false, touching
// nothing, when the window is gone (or there is no application).
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Delivers a message at once; UI thread only. Returns 0 for an unknown window.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Whether the handle names a live host window. Thread-safe.
bool IsWindow(HWND hwnd);

} // namespace SOUI
