/*
 * Formats an error into a stack buffer, then gives it to the toolkit's log or, failing that, to
 * standard error.
 */
#include "HidDevice/LogError.h"

#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "platform/ui/SLog.h"

void WriteErrorLog(const char* file, int line, const char* function, const char* format, ...)
{
    char message[kLogErrorMaxBytes];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // The buffer's content cannot be relied on after a formatting error, so an empty message is
    // logged.
    if (n < 0)
        message[0] = '\0';

    constexpr std::string_view tag = "soui";
    SOUI::ILogMgr* log = SOUI::GetLogMgr();
    if (log && log->accepts(SOUI::LOG_LEVEL_ERROR, tag)) {
        log->write(SOUI::LOG_LEVEL_ERROR, tag, file, line, function, message);
        return;
    }
    const std::string_view text(message);
    // Avoids a blank line when the message brings its own newline.
    const bool endsLine = !text.empty() && text.back() == '\n';
    std::fprintf(stderr, "[soui] error %s:%d %s: %s%s", file, line, function, message, endsLine ? "" : "\n");
}
