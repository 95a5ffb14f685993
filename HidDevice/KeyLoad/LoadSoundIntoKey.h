#pragma once

#include <cstdint>
#include <string_view>

#include "HidDevice/KeyLoad/KeyLoadServices.h"

// The board's menu commands that load the sound of the right-clicked button
// into device key A, B or C.
inline constexpr int kCmdLoadIntoKeyA = 100;
inline constexpr int kCmdLoadIntoKeyB = 101;
inline constexpr int kCmdLoadIntoKeyC = 102;

// The message for a device that is plugged in but may not be opened.
inline constexpr std::string_view kDeviceInaccessibleText =
    "已连接 JT6 设备，但当前用户无权打开它。\n请安装 udev 规则 70-velkor-jt6.rules（见 README 的“Device access”一节），"
    "再重新插拔设备。远程会话中，设备只对本机登录的用户开放。";

// The key number of a menu command: 100 -> 1 (key A), 101 -> 2, 102 -> 3;
// 0 for any other command.
[[nodiscard]] uint16_t KeyNumberOfCommand(int commandId);

// Loads the clip of soundId into device key keyNumber (1, 2 or 3). UI thread,
// from the main window's command handling:
// - no clip for the id: the message "未找到声音资源" (caption "错误") owned
//   by the main window, nothing else;
// - no device open, but one present that this user may not open
//   (services.deviceInaccessible): kDeviceInaccessibleText (caption "错误")
//   owned by the main window, which says how to give the user access;
// - no device stack or no device open otherwise: nothing at all;
// - else the modal SendWindow, owned by services.mainWnd (disabled
//   meanwhile), runs the transfer and closes itself at its end; its result
//   is not shown.
void LoadSoundIntoKey(const KeyLoadServices& services, int soundId, uint16_t keyNumber);
