/*
 * Formats an operating-system error and passes it to the log manager if one accepts it, or else
 * prints it.
 */
#include "platform/os/OsLog.h"

#include "platform/ui/SLog.h"

#include <cstdarg>
#include <cstdio>

namespace jt6os::detail {

void LogOsError(const char* file, int line, const char* function, const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    // Cuts the message to 2047 characters if needed and still terminates it.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    constexpr const char* tag = "os";
    SOUI::ILogMgr* mgr = SOUI::GetLogMgr();
    if (mgr && mgr->accepts(SOUI::LOG_LEVEL_ERROR, tag)) {
        mgr->write(SOUI::LOG_LEVEL_ERROR, tag, file, line, function, text);
        return;
    }
    std::fprintf(stderr, "velkor-jt6: %s\n", text);
}

} // namespace jt6os::detail
