#pragma once

#include <cstdint>
#include <functional>
#include <thread>

#include "HidDevice/DeviceCommands.h"
#include "platform/core/Messages.h"

class ICommDeviceMgmt;

// The transfer of one clip into a device key, run on a worker thread: a begin
// request, then the clip in 32-byte blocks, each acknowledged by the device,
// with the progress posted to the transfer window.

// Most bytes one key takes; a longer clip is cut after them.
inline constexpr uint32_t MAX_KEY_SOUND_BYTES = 1400000;

// Messages the worker posts to the transfer window.
// WM_SEND_BEGIN: lParam = the number of bytes that will be sent.
inline constexpr SOUI::UINT WM_SEND_BEGIN = SOUI::WM_TRANSFER_BEGIN;
// WM_SEND_PROGRESS: wParam = bytes acknowledged so far.
inline constexpr SOUI::UINT WM_SEND_PROGRESS = SOUI::WM_TRANSFER_BLOCK;
// WM_SEND_DONE: wParam = the result, kSendSucceeded or kSendFailed. The last
// message of a transfer; the worker touches nothing after it.
inline constexpr SOUI::UINT WM_SEND_DONE = SOUI::WM_TRANSFER_END;

inline constexpr int kSendSucceeded = 0;
inline constexpr int kSendFailed = 1;

// Posts a message to a window by handle from any thread; false, touching
// nothing, when the window is gone. SOUI::PostMessage in the program.
using SendPostFn = std::function<bool(SOUI::HWND, SOUI::UINT, SOUI::WPARAM, SOUI::LPARAM)>;

// What the worker needs; the transfer window owns it.
struct SendTask {
    // The worker, once started.
    std::thread thread;
    // 1 = key A, 2 = key B, 3 = key C.
    uint16_t keyNumber = 0;
    // The clip bytes, read-only for the life of the process.
    const uint8_t* data = nullptr;
    // Size of the clip, before MAX_KEY_SOUND_BYTES is applied.
    int byteCount = 0;
    // Where the progress goes.
    SOUI::HWND window = 0;
    // The manager the frames go through (borrowed; the device stack outlives
    // every worker, see CSendWorkers).
    ICommDeviceMgmt* manager = nullptr;
    SendPostFn post;
    // The time-out of each attempt (the device's own figures unless a test
    // of many faults shortens them).
    uint32_t beginTimeoutMs = kKeyLoadBeginTimeoutMs;
    uint32_t dataTimeoutMs = kKeyLoadDataTimeoutMs;
};

// Sends the clip of task and posts WM_SEND_BEGIN and WM_SEND_PROGRESS to its
// window (not WM_SEND_DONE). Returns kSendSucceeded when the device
// acknowledged every block, else kSendFailed: the begin request or a block was
// not accepted within its attempts, and nothing after it was sent or posted.
[[nodiscard]] int RunSendTask(const SendTask& task);

// Starts task.thread: it runs RunSendTask on a copy of the task's parameters
// (so the task may be freed while it runs) and then posts WM_SEND_DONE with
// the result. False when the thread cannot be started.
[[nodiscard]] bool StartSendTask(SendTask& task);
