/*
 * Writes an error through the log manager with its source position, or as bare message text to
 * standard error when none accepts it.
 */
#include "platform/ui/UiLog.h"

#include "platform/ui/SLog.h"

#include <cstdio>

namespace SOUI::detail {

void LogUiError(const char* file, int line, const char* function, const std::string& message)
{
    if (ILogMgr* mgr = GetLogMgr(); mgr && mgr->accepts(LOG_LEVEL_ERROR, "soui")) {
        mgr->write(LOG_LEVEL_ERROR, "soui", file, line, function, message);
        return;
    }
    std::fprintf(stderr, "soui: %s\n", message.c_str());
}

} // namespace SOUI::detail
