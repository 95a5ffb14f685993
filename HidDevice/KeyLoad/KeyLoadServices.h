#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "HidDevice/KeyLoad/SendTask.h"
#include "platform/core/Messages.h"

class CSendWorkers;

// Shows an error to the user: the program's message box with one OK button,
// owned by owner, with the program's own (Chinese) text and caption.
using ShowErrorFn = std::function<void(SOUI::HWND owner, std::string_view text, std::string_view caption)>;

// The clip of a sound id, in place; empty when the id names no sound or its
// clip is missing or empty.
using FindClipFn = std::function<std::span<const uint8_t>(int soundId)>;

// What loading a sound into a device key uses from the rest of the program.
struct KeyLoadServices {
    // The device stack's manager; nullptr when there is no stack.
    ICommDeviceMgmt* manager = nullptr;
    // Where a worker that outlives its window goes: the device stack's
    // (CHidDeviceBuilder::GetSendWorkers), which waits for it at shutdown.
    // Without it the window waits for its worker when it is destroyed.
    CSendWorkers* workers = nullptr;
    FindClipFn findClip;
    // Without it errors are only logged.
    ShowErrorFn showError;
    // The main window, owner of the "no sound resource" message.
    SOUI::HWND mainWnd = 0;
    // Whether a device is plugged in that this user may not open (asked when
    // none is open); without it, never.
    std::function<bool()> deviceInaccessible;
    // How the worker posts to the window; SOUI::PostMessage when empty.
    SendPostFn post;
};
