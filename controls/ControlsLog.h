#pragma once

#include <string_view>

namespace SOUI {

// Hands an error of the program's controls to the toolkit's log manager
// (error level, tag "soui"); without a manager that takes it, to stderr.
void LogControlError(const char* file, int line, const char* function, std::string_view message);

} // namespace SOUI

#define QV_LOG_ERROR(message) ::SOUI::LogControlError(__FILE__, __LINE__, __func__, (message))
