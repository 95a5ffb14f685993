#pragma once

// The device link's diagnostic routine. LogError("fmt", ...) formats one
// printf-style message (at most 2,048 bytes with the terminator; longer text is
// cut) and hands it to the toolkit's log manager at error level under the tag
// "soui", with the source file, line and function of the call. When no log
// manager is installed, or it does not take error entries, the message goes
// to standard error instead. It never fails, never allocates and never shows
// anything to the user.
#define LogError(...) ::WriteErrorLog(__FILE__, __LINE__, __func__, __VA_ARGS__)

// What LogError expands to; call it through the macro.
void WriteErrorLog(const char* file, int line, const char* function, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Longest message, terminator included.
inline constexpr int kLogErrorMaxBytes = 2048;
