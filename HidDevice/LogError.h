#pragma once

#include "platform/core/Log.h"

// The device link's diagnostic routine. LogError("fmt", ...) formats one
// printf-style message (at most 2,048 bytes with the terminator; longer text is
// cut) and hands it to the log manager at error level under the tag "soui",
// with the source file, line and function of the call; without a manager that
// takes it, to standard error (platform/core/Log.h). It never fails, never
// allocates and never shows anything to the user.
#define LogError(...) ::SOUI::WriteLogF(::SOUI::LOG_LEVEL_ERROR, "soui", JT6_LOG_SITE, __VA_ARGS__)

// Longest message, terminator included.
inline constexpr int kLogErrorMaxBytes = ::SOUI::kLogMaxBytes;
