#pragma once

#include <cstdint>

#include "HidDevice/KeyLoad/KeyLoadServices.h"

// The board's menu commands that load the sound of the right-clicked button
// into device key A, B or C.
inline constexpr int kCmdLoadIntoKeyA = 100;
inline constexpr int kCmdLoadIntoKeyB = 101;
inline constexpr int kCmdLoadIntoKeyC = 102;

// The key number of a menu command: 100 -> 1 (key A), 101 -> 2, 102 -> 3;
// 0 for any other command.
[[nodiscard]] uint16_t KeyNumberOfCommand(int commandId);

// Loads the clip of soundId into device key keyNumber (1, 2 or 3). UI thread,
// from the main window's command handling:
// - no clip for the id: the message "未找到声音资源" (caption "错误") owned
//   by the main window, nothing else;
// - no device stack or no device open: nothing at all;
// - else the modal SendWindow, owned by services.mainWnd (disabled
//   meanwhile), runs the transfer and closes itself at its end; its result
//   is not shown.
void LoadSoundIntoKey(const KeyLoadServices& services, int soundId, uint16_t keyNumber);
