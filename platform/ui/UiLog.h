#pragma once

#include <string>

// The toolkit's own error reports: to the installed log manager under the tag
// "soui", or to standard error when none takes them.
namespace SOUI::detail {
void LogUiError(const char* file, int line, const char* function, const std::string& message);
}

#define SOUI_LOG_ERROR(message) ::SOUI::detail::LogUiError(__FILE__, __LINE__, __func__, (message))
